// Kvotla's window made as the program makes it, shown and ready for keys, then the end: the
// way in, measured from outside by bench/windows/startup.sh against least_edit.exe.
#include "ui/Unit1.h"
#include "ui/startup.h"
#include "vcl/testing.h"

int main()
{
    StartKvotla();
    return vcltest::ShowAndWait(*frm) ? 0 : 1;
}
