#include "desktop/desktop_settings.h"

#include <dlfcn.h>

namespace u235 {

namespace {

// The few GIO functions the setting needs, by their C signatures; the types are opaque here.
using SchemaSourceDefault = void* (*)();
using SchemaLookup = void* (*)(void* source, const char* id, int recursive);
using SchemaHasKey = int (*)(void* schema, const char* key);
using SchemaUnref = void (*)(void* schema);
using SettingsNew = void* (*)(void* schema, void* backend, const char* path);
using GetBoolean = int (*)(void* settings, const char* key);
using ObjectUnref = void (*)(void* object);

constexpr const char* kSchema = "org.gnome.desktop.interface";
constexpr const char* kKey = "enable-animations";

template <typename Function>
Function find(void* library, const char* name) {
    // POSIX makes a function's address from dlsym's void* this way.
    return reinterpret_cast<Function>(dlsym(library, name));
}

}  // namespace

bool desktopAsksForReducedMotion() {
    // Left loaded: GIO keeps threads and types of its own once it ran.
    void* gio = dlopen("libgio-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!gio) {
        return false;
    }
    const auto sourceDefault =
        find<SchemaSourceDefault>(gio, "g_settings_schema_source_get_default");
    const auto lookup = find<SchemaLookup>(gio, "g_settings_schema_source_lookup");
    const auto hasKey = find<SchemaHasKey>(gio, "g_settings_schema_has_key");
    const auto schemaUnref = find<SchemaUnref>(gio, "g_settings_schema_unref");
    const auto settingsNew = find<SettingsNew>(gio, "g_settings_new_full");
    const auto getBoolean = find<GetBoolean>(gio, "g_settings_get_boolean");
    const auto objectUnref = find<ObjectUnref>(gio, "g_object_unref");
    if (!sourceDefault || !lookup || !hasKey || !schemaUnref || !settingsNew || !getBoolean ||
        !objectUnref) {
        return false;
    }
    // Without GNOME's schemas, or with ones older than the key, GIO would abort on the key.
    void* source = sourceDefault();
    void* schema = source ? lookup(source, kSchema, 1) : nullptr;
    if (!schema) {
        return false;
    }
    bool reduced = false;
    if (hasKey(schema, kKey)) {
        if (void* settings = settingsNew(schema, nullptr, nullptr)) {
            reduced = getBoolean(settings, kKey) == 0;
            objectUnref(settings);
        }
    }
    schemaUnref(schema);
    return reduced;
}

}  // namespace u235
