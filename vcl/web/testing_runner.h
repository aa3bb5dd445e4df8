// The layer's testing code in a browser and the test runner it asks for input. The page's input
// comes from the runner (a real browser driven by its engine's driver, testing/browsers/): each
// operation asks it for the input, waits until the browser has dispatched it, then delivers what
// the program's loop would. Internal to that code; the page's side is testing.js.
#pragma once

#include "vcl/testing.h"

#include "dom.h"

#include <string>

extern "C" {
int vcltest_drive(const char* operation, const char* text, double x, double y);
void vcltest_click_point(int node, double* out);
void vcltest_client_point(int form, double x, double y, double* out);
void vcltest_focus_at_end(int node);
int vcltest_select_all(int node);
int vcltest_focused_node();
void vcltest_caret(int node, int* out);
void vcltest_twin_set(const char* text, int anchor, int position);
char* vcltest_twin_take();
char* vcltest_read(int node, const char* what);
int vcltest_state(int node, const char* what);
int vcltest_memory_kib();
void vcltest_bounds(int node, int* out);
void vcltest_watch_boxes(const char* closeKey);
int vcltest_listen(int form);
char* vcltest_heard(int listener);
void vcltest_stop_listening(int listener);
void vcltest_finished(int status);
}


namespace vcltest {

// Asks the runner for input (or a look at the page) and delivers the events it caused.
int Drive(const char* operation, const std::string& text = {}, double x = 0, double y = 0);

// The runner's names for the keys (as a US keyboard has them).
const char* KeyName(Key key);

// What the page says of a control's or a form's element.
template <class Object>
std::string Read(const Object& object, const char* what)
{
    return TakeDomText(vcltest_read(object.Peer().node, what));
}

} // namespace vcltest
