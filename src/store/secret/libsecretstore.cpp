/*
 * Reaches the desktop's password service through functions looked up in libsecret at run time.
 * Lookup, Store and Remove each begin with Reach, which tries once to load the library and from
 * then on hands out the same function table, or null. All three name an entry by the same
 * attributes, so what Store keeps is what the other two find.
 */
#include "store/secret/libsecretstore.h"

#include <dlfcn.h>
#include <libsecret/secret.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace tessarin {
namespace {

// The attribute names must match the ones passed in the calls below; the entry with the null name
// ends the list.
const SecretSchema kSchema = {
    "org.tessarin.FtpPassword",
    SECRET_SCHEMA_NONE,
    {
        {"program", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {"machine", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {"username", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
    },
    0,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

constexpr const char* kProgram = "Tessarin";
constexpr const char* kLibrary = "libsecret-1.so.0";

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Where a session bus can be found: named in the environment, at the runtime directory's
// usual socket, or started for the display on demand.
bool SessionBusMayBeThere() {
  if (IsSet("DBUS_SESSION_BUS_ADDRESS") || IsSet("DISPLAY")) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return false;
  struct stat info {};
  // Something at that path that is no socket, such as a plain file, does not count as a bus.
  return stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// Fills in the pointer and tells whether the name was found, so that calls can be chained and stop
// at the first missing function.
template <class Function>
bool Find(void* library, const char* name, Function*& function) {
  function = reinterpret_cast<Function*>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace

// The library stays loaded once loaded (RTLD_NODELETE): its D-Bus thread may still run.
struct LibsecretPasswordStore::Api {
  void* library = nullptr;
  // decltype takes the signatures from the libsecret header without using the functions
  // themselves, so the program needs no link to the library.
  decltype(secret_password_lookup_sync)* lookup = nullptr;
  decltype(secret_password_store_sync)* store = nullptr;
  decltype(secret_password_clear_sync)* clear = nullptr;
  decltype(secret_password_free)* free = nullptr;
  decltype(g_error_free)* errorFree = nullptr;
};

LibsecretPasswordStore::LibsecretPasswordStore() = default;
LibsecretPasswordStore::~LibsecretPasswordStore() = default;

const LibsecretPasswordStore::Api* LibsecretPasswordStore::Reach() {
  // A failed first try counts too: api_ stays null, and this object does not notice a bus that
  // appears later.
  if (tried_) return api_.get();
  tried_ = true;
  if (!SessionBusMayBeThere()) return nullptr;
  auto api = std::make_unique<Api>();
  api->library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (api->library == nullptr) return nullptr;
  // The table is kept only when all five functions were found, so callers check the table for null
  // and not each pointer.
  if (Find(api->library, "secret_password_lookup_sync", api->lookup) &&
      Find(api->library, "secret_password_store_sync", api->store) &&
      Find(api->library, "secret_password_clear_sync", api->clear) &&
      Find(api->library, "secret_password_free", api->free) &&
      Find(api->library, "g_error_free", api->errorFree)) {
    api_ = std::move(api);
  }
  return api_.get();
}

std::optional<std::string> LibsecretPasswordStore::Lookup(const std::string& machine,
                                                          const std::string& username) {
  const Api* api = Reach();
  if (api == nullptr) return std::nullopt;
  GError* error = nullptr;
  // The attributes are passed as pairs of name and value, and the last nullptr ends them; leaving
  // it out would make the call read past its arguments.
  gchar* found = api->lookup(&kSchema, nullptr, &error, "program", kProgram, "machine", machine.c_str(),
                             "username", username.c_str(), nullptr);
  if (error != nullptr) api->errorFree(error);
  // A missing password and a failed call both arrive here as null and look the same to the caller.
  if (found == nullptr) return std::nullopt;
  std::string password = found;
  // The buffer belongs to libsecret and goes back through its own function, after the text has
  // been copied.
  api->free(found);
  return password;
}

bool LibsecretPasswordStore::Store(const std::string& machine, const std::string& username,
                                   const std::string& password) {
  const Api* api = Reach();
  if (api == nullptr) return false;
  GError* error = nullptr;
  // The label is for people to read; entries are found by their attributes. User ann on machine
  // host gives "Tessarin FTP password for ann@host".
  const std::string label = std::string(kProgram) + " FTP password for " + username + "@" + machine;
  const gboolean stored =
      api->store(&kSchema, SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr, &error,
                 "program", kProgram, "machine", machine.c_str(), "username", username.c_str(), nullptr);
  if (error != nullptr) api->errorFree(error);
  return stored != FALSE;
}

void LibsecretPasswordStore::Remove(const std::string& machine, const std::string& username) {
  const Api* api = Reach();
  if (api == nullptr) return;
  GError* error = nullptr;
  api->clear(&kSchema, nullptr, &error, "program", kProgram, "machine", machine.c_str(), "username",
             username.c_str(), nullptr);
  if (error != nullptr) api->errorFree(error);
}

}  // namespace tessarin
