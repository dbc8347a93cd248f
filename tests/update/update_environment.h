// Test surroundings for the update client: a scratch folder, a test certificate and an
// environment free of the machine's proxy and update settings.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "../profiles/scratch_folder.h"

namespace velmora::update::testing {

// Sets or removes environment variables and puts the old values back at the end.
class ScopedEnvironment {
 public:
  ScopedEnvironment() {
    for (const char* name :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
          "no_proxy", "NO_PROXY", "VELMORA_UPDATE_URL", "VELMORA_UPDATE_CA"}) {
      Set(name, std::nullopt);
    }
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  void Set(const std::string& name, const std::optional<std::string>& value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// A scratch folder that is also the configuration home, holding a self-signed certificate
// for 127.0.0.1 (cert.pem, key.pem) made with the openssl command.
class UpdateScratch {
 public:
  UpdateScratch() { env.Set("XDG_CONFIG_HOME", folder.File("config")); }

  bool MakeCertificate() {
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
        " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        Key() + "' -out '" + Cert() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  }
  std::string Cert() const { return folder.File("cert.pem"); }
  std::string Key() const { return folder.File("key.pem"); }
  std::string ConfigHome() const { return folder.File("config"); }

  profiles::testing::ScratchFolder folder;
  ScopedEnvironment env;
};

}  // namespace velmora::update::testing
