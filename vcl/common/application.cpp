// What every backend's TApplication shares: the one application object and the forms it owns.
#include "vcl/application.h"

#include "vcl/form.h"

#include "peers.h"

#include <utility>

// Never destroyed: exit handlers may run after the toolkit is gone (a library that ends the
// process with exit()), and the forms must not be torn down then. Run() frees them while the
// toolkit is still there.
TApplication* const Application = new TApplication;

TApplication::TApplication() : peer_(std::make_unique<ApplicationPeer>()) {}
TApplication::~TApplication() = default;

void TApplication::AddForm(std::unique_ptr<TForm> form)
{
    forms_.push_back(std::move(form));
}
