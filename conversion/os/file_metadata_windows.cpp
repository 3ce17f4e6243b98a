// SPDX-License-Identifier: MIT
#include "os/file_metadata_windows.h"

#include <aclapi.h>

namespace vyx::platform {

namespace {

// Carries an old file's access-control list, creation time and some attributes over to the file
// about to replace it. The old file is read by path and the new one written through its open
// handle, so the copy must run before that handle is closed and while the old file still has its
// name. A failed step is passed over silently and does not keep the other helper from running.
constexpr DWORD kCarriedAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

void copyAttributes(const std::wstring& from, HANDLE file) {
    WIN32_FILE_ATTRIBUTE_DATA old;
    if (!GetFileAttributesExW(from.c_str(), GetFileExInfoStandard, &old)) {
        return;
    }
    FILE_BASIC_INFO basic{};  // times left at zero are left as they are
    basic.CreationTime.LowPart = old.ftCreationTime.dwLowDateTime;
    basic.CreationTime.HighPart = static_cast<LONG>(old.ftCreationTime.dwHighDateTime);
    basic.FileAttributes = old.dwFileAttributes & kCarriedAttributes;
    // Zero would mean "leave the attributes alone". An old file that was only compressed masks to
    // 0, for example, and without NORMAL the new file would keep whatever bits it already has.
    if (basic.FileAttributes == 0) {
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    }
    SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic);
}

// Whether the list holds anything the file's folder does not hand down anyway.
bool ownEntries(PACL list, SECURITY_DESCRIPTOR_CONTROL control) {
    // A protected list takes nothing from the folder, so it counts as the file's own even with no
    // entries.
    if (control & SE_DACL_PROTECTED) {
        return true;
    }
    ACL_SIZE_INFORMATION size{};
    if (!GetAclInformation(list, &size, sizeof size, AclSizeInformation)) {
        return false;
    }
    for (DWORD i = 0; i < size.AceCount; ++i) {
        void* entry = nullptr;
        if (GetAce(list, i, &entry) &&
            (static_cast<ACE_HEADER*>(entry)->AceFlags & INHERITED_ACE) == 0) {
            return true;
        }
    }
    return false;
}

void copyAccessControlList(const std::wstring& from, HANDLE file) {
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(from.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &list, nullptr, &descriptor) != ERROR_SUCCESS) {
        return;
    }
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    // With a null list, or only inherited entries, the new file keeps the list it was created
    // with.
    if (list != nullptr && GetSecurityDescriptorControl(descriptor, &control, &revision) &&
        ownEntries(list, control)) {
        // An unprotected list keeps inheriting from the folder: the inherited entries given
        // here are left for those the folder hands down.
        const SECURITY_INFORMATION what =
            DACL_SECURITY_INFORMATION |
            ((control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION
                                           : UNPROTECTED_DACL_SECURITY_INFORMATION);
        SetSecurityInfo(file, SE_FILE_OBJECT, what, nullptr, nullptr, list, nullptr);
    }
    // `list` points into this allocation, so it is freed only after its last use and never
    // separately.
    LocalFree(descriptor);
}

}  // namespace

void copyFileMetadata(const std::wstring& from, HANDLE file) {
    copyAccessControlList(from, file);
    copyAttributes(from, file);
}

}  // namespace vyx::platform
