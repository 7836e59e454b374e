/* test_pack.c  a device pack for the manager's tests. Every call it gets is appended to the
 * file QV_TEST_PACK_LOG names. With QV_TEST_PACK_POST set, Initialize posts the key '5'
 * from a thread of its own.
 * REFUSE makes Initialize refuse; NO_SEND_STATUS leaves that export out. */
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>

#include "quorvin/device_pack.h"

static qv_main_window* g_window;
static pthread_t g_thread;
static int g_thread_running;

static void Log(const char* text, int number) {
  const char* path = getenv("QV_TEST_PACK_LOG");
  FILE* file = path ? fopen(path, "a") : NULL;
  if (!file) return;
  fprintf(file, "%s %s %d\n", PACK_NAME, text, number);
  fclose(file);
}

#ifndef REFUSE
static void* PostFromOwnThread(void* unused) {
  (void)unused;
  g_window->post_handset_key(g_window, '5', QV_KEY_PRESS);
  g_window->trace(g_window, 2, PACK_NAME " posted");
  return NULL;
}
#endif

QV_DEVICE_PACK_EXPORT int Initialize(qv_main_window* window) {
  Log("initialize", window && window->size >= sizeof(qv_main_window) &&
                        window->version == QV_DEVICE_PACK_VERSION);
#ifdef REFUSE
  return 0;
#else
  g_window = window;
  if (getenv("QV_TEST_PACK_POST"))
    g_thread_running = pthread_create(&g_thread, NULL, PostFromOwnThread, NULL) == 0;
  return 1;
#endif
}

QV_DEVICE_PACK_EXPORT void UnInitialize(void) {
  if (g_thread_running) pthread_join(g_thread, NULL);
  g_thread_running = 0;
  g_window = NULL;
  Log("uninitialize", 0);
}

#ifndef NO_SEND_STATUS
QV_DEVICE_PACK_EXPORT void SendStatus(int status) { Log("status", status); }
#endif
