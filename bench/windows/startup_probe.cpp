// Kvotla's window made, shown and ready for keys, then the end: the way in, measured from
// outside by bench/windows/startup.sh against least_window.exe.
#include "ui/Unit1.h"
#include "vcl/testing.h"

int main()
{
    vcltest::StartApplication();
    Tfrm window;
    frm = &window;
    return vcltest::ShowAndWait(window) ? 0 : 1;
}
