#include "files/owner_only_win32.h"

#include <windows.h>

struct OwnerOnlySecurity::State {
    std::unique_ptr<BYTE[]> user; // TOKEN_USER, which holds the SID
    std::unique_ptr<BYTE[]> acl;
    SECURITY_DESCRIPTOR descriptor{};
    SECURITY_ATTRIBUTES attributes{};
};

namespace {

// The process token's user, as TOKEN_USER in a buffer of its size.
std::unique_ptr<BYTE[]> tokenUser() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return nullptr;
    }
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::unique_ptr<BYTE[]> user;
    if (size != 0) {
        user = std::make_unique<BYTE[]>(size);
        if (!GetTokenInformation(token, TokenUser, user.get(), size, &size)) {
            user.reset();
        }
    }
    const DWORD error = GetLastError();
    CloseHandle(token);
    SetLastError(error);
    return user;
}

// One entry, protected so that the folder's inheritable ones stay out; the
// owner is the user even where the token's default owner is the
// Administrators group.
} // namespace

bool OwnerOnlySecurity::build(State& state) {
    state.user = tokenUser();
    if (!state.user) {
        return false;
    }
    PSID sid = reinterpret_cast<TOKEN_USER*>(state.user.get())->User.Sid;
    const DWORD aclSize = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid);
    state.acl = std::make_unique<BYTE[]>(aclSize);
    PACL acl = reinterpret_cast<PACL>(state.acl.get());
    SECURITY_DESCRIPTOR* descriptor = &state.descriptor;
    if (!InitializeAcl(acl, aclSize, ACL_REVISION) ||
        !AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, sid) ||
        !InitializeSecurityDescriptor(descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorOwner(descriptor, sid, FALSE) ||
        !SetSecurityDescriptorDacl(descriptor, TRUE, acl, FALSE) ||
        !SetSecurityDescriptorControl(descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED)) {
        return false;
    }
    state.attributes = {sizeof state.attributes, descriptor, FALSE};
    return true;
}

OwnerOnlySecurity::OwnerOnlySecurity() : state_(std::make_unique<State>()) {
    if (!build(*state_)) {
        error_ = GetLastError();
        state_.reset();
    }
}

OwnerOnlySecurity::~OwnerOnlySecurity() = default;

void* OwnerOnlySecurity::attributes() const {
    return state_ ? &state_->attributes : nullptr;
}
