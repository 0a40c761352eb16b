/*
 * Gives the C++ side its calls into the page, declared with C linkage so that the names stay
 * unmangled and only numbers and pointers cross over. PagePainter opens a frame with ts_web_begin,
 * sends shapes, texts and pictures in list order, and closes it with ts_web_end. DrawOnPage sends
 * the same rect, disc, line and arc calls between ts_web_drawing_begin and ts_web_drawing_end, so
 * the two pairs are kept apart.
 */
#pragma once
// The browser-side functions of page_library.js, as C++ sees them. Main thread only.
#include <cstdint>

extern "C" {
void ts_web_canvas_css_size(double* out);  // css width, css height, device pixel ratio
void ts_web_set_canvas_size(int width, int height);
int ts_web_next_event(double* out, char* key, int keyBytes);
void ts_web_languages(char* out, int bytes);
int ts_web_prefers_reduced_motion();  // the browser's prefers-reduced-motion: 1 reduce
void ts_web_page_address(char* protocol, int protocolBytes, char* host, int hostBytes);
void ts_web_query_parameter(const char* name, char* out, int bytes);

void ts_web_begin(int r, int g, int b);
void ts_web_end(int frame);
void ts_web_rect(float x, float y, float w, float h, float radius, int r, int g, int b, int a,
                 float rotation);
void ts_web_disc(float x, float y, float radius, int r, int g, int b, int a);
void ts_web_line(float ax, float ay, float bx, float by, float wa, float wb, int r, int g, int b,
                 int a);
void ts_web_arc(float x, float y, float radius, float thickness, float start, float sweep, int r,
                int g, int b, int a);
// `align` is 0 for left, 1 for centre and 2 for right, as the painter maps it.
int ts_web_text(const char* text, int bytes, int px, int bold, int wrap, int align, float bx,
                float by, float bw, float bh, int r, int g, int b, int a, float scale, int caret,
                int minPx, int caretR, int caretG, int caretB);
int ts_web_picture_known(int id);
void ts_web_picture_upload(int id, int w, int h, const uint8_t* rgba);
void ts_web_picture_forget(int id);
void ts_web_picture(int id, float x, float y, float w, float h, int r, int g, int b, int a,
                    float rotation);
void ts_web_drawing_begin(int w, int h, float cornerRadius);
// Fills `rgba`, which needs w * h * 4 bytes for the size given at the beginning: 1600 for 20x20.
void ts_web_drawing_end(uint8_t* rgba);

void ts_web_audio_clip(int id, int rate, int channels, const float* samples, int count);
int ts_web_audio_play(int voice, int clip, int loop, float volume);
void ts_web_audio_stop(int voice);
int ts_web_audio_playing(int voice);
void ts_web_audio_volume(int voice, float volume);

// A key that itself held a line break could not be told from two keys.
char* ts_web_storage_keys();                // malloc'ed, "\n" between keys
char* ts_web_storage_get(const char* key);  // malloc'ed, or null
int ts_web_storage_set(const char* key, const char* value, int valueBytes);
void ts_web_storage_remove(const char* key);

void ts_web_frame_time(double milliseconds);
void ts_web_closed();
}
