/* language_pack.c  the exports of every language pack; the pack's folder gives its texts
 * (strings.inc) and the build its compiled Qt translation. */
#include <stddef.h>

#include "packs/language_pack_exports.h"

#define QV_EXPORT __attribute__((visibility("default")))

struct PackString {
  int id;
  const char* text;
};

/* Sorted by id. */
static const struct PackString kStrings[] = {
#include "strings.inc"
};

extern const unsigned char qv_pack_translation[];
extern const unsigned long qv_pack_translation_size;

#ifndef QV_PACK_WITHOUT_VERSION
QV_EXPORT const char* GetResourceVersion(void) { return QV_PACK_RESOURCE_VERSION; }
#endif

QV_EXPORT const char* GetResourceString(int id) {
  size_t low = 0;
  size_t high = sizeof kStrings / sizeof kStrings[0];
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (kStrings[middle].id == id) return kStrings[middle].text;
    if (kStrings[middle].id < id) low = middle + 1;
    else high = middle;
  }
  return NULL;
}

QV_EXPORT const unsigned char* GetResourceTranslation(unsigned long* size) {
  if (size) *size = qv_pack_translation_size;
  return qv_pack_translation_size ? qv_pack_translation : NULL;
}
