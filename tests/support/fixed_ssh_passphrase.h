// The passphrase the test fixtures' protected ssh keys were made with,
// given whenever a key asks.
#pragma once

#include "age/ssh_keys.h"
#include "crypto/secret_bytes.h"

#include <string_view>

class FixedSshPassphrase : public age::SshPassphrase {
  public:
    bool get(SecretBytes& out) override {
        out = SecretBytes(std::string_view("zuno test"));
        return true;
    }
    void failed(const age::SshKeyProblem&) override {}
};
