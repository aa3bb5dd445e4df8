// The DOM's side of the layer (dom.js), as the C++ backend calls it. Internal to the web
// backend. Elements are numbers; texts are UTF-8.
#pragma once

#include <cstdlib>
#include <string>

extern "C" {
void vclweb_set_application_name(const char* name);
int vclweb_create_form(const char* caption, int left, int top, int width, int height, int fontPixels);
void vclweb_show_form(int form);
void vclweb_destroy_form(int form);
int vclweb_create_edit(int form, int left, int top, int width, int height, const char* text, const char* name);
int vclweb_create_shape(int form, int left, int top, int width, int height, int pen);
int vclweb_create_button(int form, int left, int top, int width, int height, const char* caption, int bold,
                         const char* name, const char* description);
void vclweb_set_tab_order(int form, const int* nodes, int count);
int vclweb_visible(int node);
void vclweb_set_visible(int node, int visible);
char* vclweb_value(int node); // malloc'd
void vclweb_set_value(int node, const char* text);
void vclweb_announce(int form, const char* text);
// Takes the oldest waiting event into out (kind, node, and two arguments); 0 when none waits.
int vclweb_next_event(int* out);
// Waits until an event is queued (the program is suspended meanwhile).
void vclweb_wait_event();
// Shows a modal box and waits until it is closed.
void vclweb_show_box(const char* caption, const char* text, int error);
}

// A text the DOM handed over (and the caller now owns), as a string.
inline std::string TakeDomText(char* text)
{
    std::string taken = text != nullptr ? text : "";
    std::free(text);
    return taken;
}
