/* language_pack_exports.h  what a language pack library exports, for pack authors.
 *
 * A pack is a shared library "language/res<id>.so" (for example res040a.so) with plain C
 * exports. All texts are UTF-8 and stay valid while the library is loaded. */
#ifndef QV_LANGUAGE_PACK_EXPORTS_H
#define QV_LANGUAGE_PACK_EXPORTS_H

#ifdef __cplusplus
extern "C" {
#endif

/* The resource version the pack was built for; the program takes only its own. */
typedef const char* (*QvGetResourceVersion)(void);
#define QV_EXPORT_RESOURCE_VERSION "GetResourceVersion"

/* The pack's text of string `id`, or NULL when it does not translate it. */
typedef const char* (*QvGetResourceString)(int id);
#define QV_EXPORT_RESOURCE_STRING "GetResourceString"

/* The compiled Qt translation (.qm) of the dialogs, menus and tray texts; NULL and size 0
 * when the pack has none. */
typedef const unsigned char* (*QvGetResourceTranslation)(unsigned long* size);
#define QV_EXPORT_RESOURCE_TRANSLATION "GetResourceTranslation"

#ifdef __cplusplus
}
#endif

#endif
