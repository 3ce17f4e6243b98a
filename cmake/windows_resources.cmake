# SPDX-License-Identifier: MIT
# What the Windows programs' resources take from the project: the version resource's numbers
# and texts (packaging/windows/version.h.in, with the copyright line of LICENSE) and the
# programs' manifests with the same version. Both land in VYX_GENERATED_DIR, which the .rc
# files' targets add to their include directories.
set(VYX_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE VYX_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT VYX_COPYRIGHT)
    message(FATAL_ERROR "LICENSE has no copyright line")
endif()
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/version.h.in
    ${VYX_GENERATED_DIR}/vyx_version.h @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/ui/win32/vyxgen.manifest.in
    ${VYX_GENERATED_DIR}/vyxgen.manifest @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cli/vyxconv.manifest.in
    ${VYX_GENERATED_DIR}/vyxconv.manifest @ONLY)
