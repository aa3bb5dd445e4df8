#include "message_box.h"

#include "dom.h"

void RunMessageBox(const std::string& caption, const std::string& text, bool error)
{
    vclweb_show_box(caption.c_str(), text.c_str(), error ? 1 : 0);
}
