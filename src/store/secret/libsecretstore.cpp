/*
 * Keeps, finds and deletes FTP passwords through libsecret's blocking calls. Lookup, Store and
 * Remove each first ask whether a session bus may exist and give up at once if not, before
 * libsecret is called. They pass the same schema and the same program, machine and username, so an
 * entry made by one is found by the others.
 */
#include "store/secret/libsecretstore.h"

#include <libsecret/secret.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace tessarin {
namespace {

// With SECRET_SCHEMA_NONE the schema name is matched too, so changing it or an attribute name
// makes passwords already stored unfindable. The nullptr entry ends the attribute list.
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

// A variable set to an empty string counts as unset.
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
  // With XDG_RUNTIME_DIR=/run/user/1000 this tests /run/user/1000/bus; a plain file there does not
  // count.
  return stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

std::optional<std::string> LibsecretPasswordStore::Lookup(const std::string& machine,
                                                          const std::string& username) {
  if (!SessionBusMayBeThere()) return std::nullopt;
  GError* error = nullptr;
  gchar* found = secret_password_lookup_sync(&kSchema, nullptr, &error, "program", kProgram, "machine",
                                             machine.c_str(), "username", username.c_str(), nullptr);
  if (error != nullptr) g_error_free(error);
  // Null stands for no match as well as for an error, so the caller cannot tell them apart.
  if (found == nullptr) return std::nullopt;
  std::string password = found;
  secret_password_free(found);
  return password;
}

bool LibsecretPasswordStore::Store(const std::string& machine, const std::string& username,
                                   const std::string& password) {
  if (!SessionBusMayBeThere()) return false;
  GError* error = nullptr;
  const std::string label = std::string(kProgram) + " FTP password for " + username + "@" + machine;
  // An entry with equal attributes is replaced. The label is only for display and plays no part in
  // a lookup.
  const gboolean stored = secret_password_store_sync(
      &kSchema, SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr, &error, "program",
      kProgram, "machine", machine.c_str(), "username", username.c_str(), nullptr);
  if (error != nullptr) g_error_free(error);
  return stored != FALSE;
}

void LibsecretPasswordStore::Remove(const std::string& machine, const std::string& username) {
  if (!SessionBusMayBeThere()) return;
  GError* error = nullptr;
  secret_password_clear_sync(&kSchema, nullptr, &error, "program", kProgram, "machine", machine.c_str(),
                             "username", username.c_str(), nullptr);
  if (error != nullptr) g_error_free(error);
}

}  // namespace tessarin
