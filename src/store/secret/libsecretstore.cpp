#include "store/secret/libsecretstore.h"

#include <libsecret/secret.h>

namespace tessarin {
namespace {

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

}  // namespace

std::optional<std::string> LibsecretPasswordStore::Lookup(const std::string& machine,
                                                          const std::string& username) {
  GError* error = nullptr;
  gchar* found = secret_password_lookup_sync(&kSchema, nullptr, &error, "program", kProgram, "machine",
                                             machine.c_str(), "username", username.c_str(), nullptr);
  if (error != nullptr) g_error_free(error);
  if (found == nullptr) return std::nullopt;
  std::string password = found;
  secret_password_free(found);
  return password;
}

bool LibsecretPasswordStore::Store(const std::string& machine, const std::string& username,
                                   const std::string& password) {
  GError* error = nullptr;
  const std::string label = std::string(kProgram) + " FTP password for " + username + "@" + machine;
  const gboolean stored = secret_password_store_sync(
      &kSchema, SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr, &error, "program",
      kProgram, "machine", machine.c_str(), "username", username.c_str(), nullptr);
  if (error != nullptr) g_error_free(error);
  return stored != FALSE;
}

void LibsecretPasswordStore::Remove(const std::string& machine, const std::string& username) {
  GError* error = nullptr;
  secret_password_clear_sync(&kSchema, nullptr, &error, "program", kProgram, "machine", machine.c_str(),
                             "username", username.c_str(), nullptr);
  if (error != nullptr) g_error_free(error);
}

}  // namespace tessarin
