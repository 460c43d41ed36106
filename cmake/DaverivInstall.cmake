# Installing both programs with what a Linux desktop expects beside them (a
# menu entry, an icon in the usual sizes, manual pages, the README), and the
# Debian package CPack builds from that installed tree.
include(GNUInstallDirs)

install(TARGETS daveriv-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(DAVERIV_BUILD_UI)
  install(TARGETS daveriv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES data/daveriv.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/icons/daveriv.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The PNG sizes are rendered from the one SVG at build time, so there is one
# drawing to keep.
find_program(DAVERIV_RSVG_CONVERT rsvg-convert REQUIRED)
set(DAVERIV_ICON_SIZES 16 22 24 32 48 64 128 256)
set(icon_outputs)
foreach(size IN LISTS DAVERIV_ICON_SIZES)
  set(png ${PROJECT_BINARY_DIR}/icons/${size}x${size}/daveriv.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${DAVERIV_RSVG_CONVERT} -w ${size} -h ${size} -o ${png}
            ${PROJECT_SOURCE_DIR}/data/icons/daveriv.svg
    DEPENDS ${PROJECT_SOURCE_DIR}/data/icons/daveriv.svg
    COMMENT "Rendering the ${size}x${size} icon")
  list(APPEND icon_outputs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Manual pages carry the version; Debian installs them compressed.
find_program(DAVERIV_GZIP gzip REQUIRED)
set(man_outputs)
foreach(page daveriv-cli daveriv)
  configure_file(data/man/${page}.1.in ${PROJECT_BINARY_DIR}/man/${page}.1 @ONLY)
  set(gz ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(
    OUTPUT ${gz}
    COMMAND ${DAVERIV_GZIP} -9 -n -c ${PROJECT_BINARY_DIR}/man/${page}.1 > ${gz}
    DEPENDS ${PROJECT_BINARY_DIR}/man/${page}.1
    COMMENT "Compressing the manual page ${page}.1")
  list(APPEND man_outputs ${gz})
  if(page STREQUAL "daveriv-cli" OR DAVERIV_BUILD_UI)
    install(FILES ${gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()
add_custom_target(daveriv_data ALL DEPENDS ${icon_outputs} ${man_outputs})

install(FILES README.md data/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/daveriv)

# The package's changelog, compressed as Debian installs it. Its newest entry
# must be for this version: a version raised without an entry saying what
# changed stops the configuration here rather than shipping a stale one.
file(STRINGS data/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^daveriv \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/changelog starts with \"${changelog_head}\": add an entry for "
                      "version ${PROJECT_VERSION} at its top")
endif()
set(changelog_gz ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(
  OUTPUT ${changelog_gz}
  COMMAND ${DAVERIV_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/data/changelog > ${changelog_gz}
  DEPENDS ${PROJECT_SOURCE_DIR}/data/changelog
  COMMENT "Compressing the changelog")
add_custom_target(daveriv_changelog ALL DEPENDS ${changelog_gz})
install(FILES ${changelog_gz} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/daveriv)

# The repository holds no licence file yet, so no licence is granted: the
# metainfo says so with AppStream's identifier for that, as the copyright
# file does. Both change together once the authors choose a licence.
set(DAVERIV_APPSTREAM_LICENSE "LicenseRef-proprietary")
set(DAVERIV_APPSTREAM_URL "")
if(DAVERIV_HOMEPAGE)
  string(REPLACE "&" "&amp;" homepage_xml "${DAVERIV_HOMEPAGE}")
  string(REPLACE "<" "&lt;" homepage_xml "${homepage_xml}")
  set(DAVERIV_APPSTREAM_URL "  <url type=\"homepage\">${homepage_xml}</url>\n")
endif()
configure_file(data/daveriv.metainfo.xml.in ${PROJECT_BINARY_DIR}/daveriv.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/daveriv.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The Debian package: runtime dependencies come from dpkg-shlibdeps, not a
# hand-kept list, so they follow what the binaries really link.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "daveriv")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Daveriv developers")
# Who answers for the package. The project has no mail address of its own
# yet; the reserved .invalid domain says so plainly. A packager sets theirs.
set(DAVERIV_CONTACT "Daveriv developers <daveriv@daveriv.invalid>"
    CACHE STRING "Maintainer of the Debian package: Name <address>")
set(CPACK_PACKAGE_CONTACT "${DAVERIV_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "website downloader: save whole sites and browse them offline")
# One string: several arguments to set() would make a list joined with ";".
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Daveriv fetches a website and what it links to, within the limits you set,\n"
       "and saves it to disk with its links rewritten so the copy browses offline.\n"
       "It comes as a Qt desktop program (daveriv) and a command-line program\n"
       "(daveriv-cli) for scripts and cron jobs.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "web")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ca-certificates, pipewire-bin | pulseaudio-utils | alsa-utils, fonts-noto-cjk")
if(DAVERIV_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${DAVERIV_HOMEPAGE}")
endif()
include(CPack)
