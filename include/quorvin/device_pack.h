/* device_pack.h  for authors of handset device packs.
 *
 * A device pack is a shared library in the program's "device" folder. The user chooses it
 * in the audio tuning wizard; the program then loads it, calls Initialize with the main
 * window's handle, tells it the telephone state through SendStatus, and calls UnInitialize
 * before it unloads the library. Only the three exports below are looked up, by name.
 *
 * A pack whose file title (the file name without folder and ".so") is "claritel",
 * "actiontec" or "eutectics" (any letter case) gets that maker's handling; with
 * "actiontec" the program plays no key tone of its own for the keys the pack sends.
 *
 * Plain C: build a pack with any compiler, e.g.
 *   cc -shared -fPIC -o device/myhandset.so myhandset.c
 */
#ifndef QUORVIN_DEVICE_PACK_H
#define QUORVIN_DEVICE_PACK_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QV_DEVICE_PACK_VERSION 1u

/* What SendStatus is told. */
enum qv_device_status {
  QV_STATUS_IDLE = 1,        /* no call, or the last one has ended */
  QV_STATUS_DIALING = 2,     /* a call is being dialled (the dial sound starts) */
  QV_STATUS_IN_PROGRESS = 3, /* the call is under way, not yet answered */
  QV_STATUS_CONNECTED = 4    /* the call is connected */
};

/* The kind of a handset key. */
enum qv_key_kind {
  QV_KEY_PRESS = 0,  /* a key press: the program plays its key tone */
  QV_KEY_CLEAR = 1,  /* clear the dialled number (the key is not used) */
  QV_KEY_SILENT = 2  /* a key press without the program's key tone */
};

/* The main window's handle, as Initialize receives it. The program owns it; it stays valid
 * until UnInitialize returns, and the pack must not use it afterwards. */
typedef struct qv_main_window qv_main_window;
struct qv_main_window {
  uint32_t size;     /* sizeof(qv_main_window) as the program was built */
  uint32_t version;  /* QV_DEVICE_PACK_VERSION */
  void* program;     /* the program's own; leave it alone */

  /* Hands a handset key to the main window:
   *   '0'..'9', '*', '#'  append to the dialled number
   *   's'                 dial the number (answer a ringing call); '#' during a call
   *   'e'                 hang up
   *   'f'                 nothing
   * Safe from any thread, including the pack's own; the key is queued for the window and
   * this returns at once: 1 when queued, 0 when the window no longer takes keys. */
  int (*post_handset_key)(qv_main_window* window, char key, int kind);

  /* Writes one line to the program's trace log: severity 0 for failures, 2 for progress.
   * Safe from any thread. */
  void (*trace)(qv_main_window* window, int severity, const char* text);
};

#if defined(__GNUC__)
#define QV_DEVICE_PACK_EXPORT __attribute__((visibility("default")))
#else
#define QV_DEVICE_PACK_EXPORT
#endif

/* The exports. Initialize returns 1 when the pack is ready; any other value refuses it and
 * the program unloads the library again. UnInitialize and SendStatus may be left out.
 * All three are called on the program's user-interface thread: a pack that waits for its
 * device does so on a thread of its own, and UnInitialize ends that thread. */
QV_DEVICE_PACK_EXPORT int Initialize(qv_main_window* window);
QV_DEVICE_PACK_EXPORT void UnInitialize(void);
QV_DEVICE_PACK_EXPORT void SendStatus(int status);

#ifdef __cplusplus
}
#endif

#endif /* QUORVIN_DEVICE_PACK_H */
