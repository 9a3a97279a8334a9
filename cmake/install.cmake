# Where an installation puts every deliverable, and the Debian package made from it (cpack -G DEB).
# The install prefix is the root of the tree the package unpacks: the program keeps its build layout
# below <prefix>/opt/dovetta (bin/ with lib/, data/ and doc/ inside it, found relative to the running
# executable), and the files systemd, polkit and the desktop read go where they look for them. So
#   cmake --install build --prefix /tmp/stage
# lays out in /tmp/stage exactly what the package installs below /. The unit files name
# /opt/dovetta: an installation with another prefix edits their ExecStart.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX "/" CACHE PATH "Root of the installed tree (the package's is /)" FORCE)
endif()

set(DOVETTA_INSTALL_BIN opt/dovetta/bin)
set(_read_only OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(_program OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The programs, and the libraries they load with dlopen (not executables: mode 0644).
install(TARGETS dovetta dovetta_calc catalogue_print project-dump
                FenwaUpdateService FenwaUpdateUpdater FenwaUpdate update-ctl
        RUNTIME DESTINATION ${DOVETTA_INSTALL_BIN} PERMISSIONS ${_program})
install(TARGETS Dovetta.ACI318 Dovetta.ResultingForces Language.en_US Language.es_ES Print ReportPicture
        LIBRARY DESTINATION ${DOVETTA_INSTALL_BIN}/lib PERMISSIONS ${_read_only})

# The sample catalogue and its key setting. The key is the program's own, not a secret of anybody's:
# every copy of the package holds the same one, so every user may read it (and design); root alone
# may change it (the program takes a key every user may read only from a file root owns).
install(FILES ${CMAKE_BINARY_DIR}/bin/data/FenwaAnchor.db ${CMAKE_BINARY_DIR}/bin/data/FenwaAnchor.key
        DESTINATION ${DOVETTA_INSTALL_BIN}/data PERMISSIONS ${_read_only})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/projects/ DESTINATION ${DOVETTA_INSTALL_BIN}/data/projects
        FILE_PERMISSIONS ${_read_only} FILES_MATCHING PATTERN "*.json")
install(FILES ${PROJECT_SOURCE_DIR}/data/report/logo_top.png ${PROJECT_SOURCE_DIR}/data/report/logo_bottom.png
              ${PROJECT_SOURCE_DIR}/data/report/disclaimer.rtf ${PROJECT_SOURCE_DIR}/data/report/disclaimer_es.rtf
        DESTINATION ${DOVETTA_INSTALL_BIN}/data/report PERMISSIONS ${_read_only})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/doc/ DESTINATION ${DOVETTA_INSTALL_BIN}/doc
        FILE_PERMISSIONS ${_read_only} FILES_MATCHING PATTERN "*.pdf")

# The commands on the search path (the desktop entry starts "dovetta"). Relative links, so a staged
# tree runs as the installed one; the programs resolve their folder through the link.
foreach(_command dovetta dovetta-calc)
  install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/usr/bin\")
    file(CREATE_LINK ../../${DOVETTA_INSTALL_BIN}/${_command}
         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/usr/bin/${_command}\" SYMBOLIC)")
endforeach()

# The desktop entry, its icon and the project files' type.
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/dovetta.desktop DESTINATION usr/share/applications
        PERMISSIONS ${_read_only})
install(FILES ${PROJECT_SOURCE_DIR}/gui/icons/dovetta.svg DESTINATION usr/share/icons/hicolor/scalable/apps
        PERMISSIONS ${_read_only})
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/dovetta-qorvat.xml DESTINATION usr/share/mime/packages
        PERMISSIONS ${_read_only})

# The update service under systemd (update/README.md, "Installing under systemd").
install(FILES ${PROJECT_SOURCE_DIR}/update/fenwa-update.service ${PROJECT_SOURCE_DIR}/update/fenwa-update-updater.service
              ${PROJECT_SOURCE_DIR}/update/fenwa-update-updater.path
        DESTINATION usr/lib/systemd/system PERMISSIONS ${_read_only})
install(FILES ${PROJECT_SOURCE_DIR}/update/fenwa-update.sysusers DESTINATION usr/lib/sysusers.d
        RENAME fenwa-update.conf PERMISSIONS ${_read_only})
install(FILES ${PROJECT_SOURCE_DIR}/update/fenwa-update.rules DESTINATION usr/share/polkit-1/rules.d
        RENAME 50-fenwa-update.rules PERMISSIONS ${_read_only})
# The publisher's public key, the trust anchor of every update (update/signature.h): the package
# build names the file holding it (-DDOVETTA_UPDATE_PUBLIC_KEY=FILE, one line of 64 hex digits, as
# update-sign prints it). Without it the installation has no updates, and update-ctl and the tray
# say so.
set(DOVETTA_UPDATE_PUBLIC_KEY "" CACHE FILEPATH "File with the update publisher's Ed25519 public key (64 hex digits)")
if(DOVETTA_UPDATE_PUBLIC_KEY)
  file(READ "${DOVETTA_UPDATE_PUBLIC_KEY}" _publisher_key)
  string(STRIP "${_publisher_key}" _publisher_key)
  string(LENGTH "${_publisher_key}" _publisher_key_length)
  if(NOT _publisher_key MATCHES "^[0-9a-fA-F]+$" OR NOT _publisher_key_length EQUAL 64)
    message(FATAL_ERROR "DOVETTA_UPDATE_PUBLIC_KEY: ${DOVETTA_UPDATE_PUBLIC_KEY} holds no public key (one line of 64 hex digits)")
  endif()
  file(WRITE ${CMAKE_BINARY_DIR}/package/update-public-key "${_publisher_key}\n")
  install(FILES ${CMAKE_BINARY_DIR}/package/update-public-key DESTINATION etc/dovetta-update PERMISSIONS ${_read_only})
  # The package's own copy, which dpkg always replaces: postinst puts it in place of whatever dpkg's
  # conffile prompt kept in /etc (an earlier service account could write that folder).
  install(FILES ${CMAKE_BINARY_DIR}/package/update-public-key DESTINATION usr/share/dovetta PERMISSIONS ${_read_only})
  file(WRITE ${CMAKE_BINARY_DIR}/package/conffiles "/etc/dovetta-update/update-public-key\n")
  set(_conffiles ${CMAKE_BINARY_DIR}/package/conffiles)
else()
  message(STATUS "No DOVETTA_UPDATE_PUBLIC_KEY: the package will install no publisher key, and its updates are off")
  set(_conffiles)
endif()

# What Debian asks of every package: its copyright and its changelog; and why lintian's checks for the
# Debian archive's own packages do not hold for this one.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION usr/share/doc/dovetta PERMISSIONS ${_read_only})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides DESTINATION usr/share/lintian/overrides
        RENAME dovetta PERMISSIONS ${_read_only})
install(CODE "execute_process(COMMAND gzip -9n -c \"${PROJECT_SOURCE_DIR}/packaging/changelog\"
                              OUTPUT_FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/usr/share/doc/dovetta/changelog.gz\")
  file(CHMOD \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/usr/share/doc/dovetta/changelog.gz\"
       PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)")

# The service writes the tray client's logon entry in its own folder; the desktop finds it through
# this link (skipped while the entry is missing).
install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/etc/xdg/autostart\")
  file(CREATE_LINK /etc/dovetta-update/autostart/fenwa-update.desktop
       \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/etc/xdg/autostart/fenwa-update.desktop\" SYMBOLIC)")

# The Debian package. Its maintainer scripts (packaging/) make the operators' group and the service's
# folders (root's, taken back from an earlier version's service account), enable the unit on the
# first installation and keep the administrator's choice afterwards, and start it where systemd
# runs; removing the package stops the service and masks the unit, purging takes its folders.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dovetta)
# The version the changelog's first entry gives (DOVETTA_PACKAGE_VERSION, read at the top).
set(CPACK_PACKAGE_VERSION ${DOVETTA_PACKAGE_VERSION})
set(CPACK_PACKAGE_CONTACT "Dovetta developers <dovetta@dovetta.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Design of post-installed concrete anchors to ACI 318")
set(CPACK_PACKAGE_DESCRIPTION "Designs post-installed concrete anchors to ACI 318 (editions 08, 11 and 14) \
with a design report: the window, the command dovetta-calc, the sample catalogue and the update service \
with its tray client.")
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries the programs link do not name: the Mesa drivers the report picture draws with
# off screen and the fonts the report names.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl-mesa0, libgl1-mesa-dri, fonts-liberation, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "systemd, polkitd")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/preinst ${PROJECT_SOURCE_DIR}/packaging/postinst
                                       ${PROJECT_SOURCE_DIR}/packaging/prerm
                                       ${PROJECT_SOURCE_DIR}/packaging/postrm ${_conffiles})
# The programs and libraries without their symbols (a debugger's build keeps them).
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_THREADS 0)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)

if(DOVETTA_BUILD_TESTS)
  # The staged installation file by file, and the package built from it (packaging/tests/).
  add_test(NAME install.PutsEveryFileWhereTheSystemLooksAndTheStagedProgramRuns
           COMMAND bash ${PROJECT_SOURCE_DIR}/packaging/tests/install_tree_test.sh layout ${CMAKE_BINARY_DIR}
                   ${CMAKE_BINARY_DIR}/install-test/stage)
  add_test(NAME install.ThePackageHoldsTheSameTreeAndItsMaintainerScripts
           COMMAND bash ${PROJECT_SOURCE_DIR}/packaging/tests/install_tree_test.sh package ${CMAKE_BINARY_DIR}
                   ${CMAKE_BINARY_DIR}/install-test/package)
  # The maintainer scripts on a staged root against the links and owners another account leaves.
  add_test(NAME install.TheMaintainerScriptsFollowNoLinkAndTakeNothingAnotherAccountMade
           COMMAND bash ${PROJECT_SOURCE_DIR}/packaging/tests/maintainer_scripts_test.sh
                   ${CMAKE_BINARY_DIR}/install-test/scripts)
  set_tests_properties(install.TheMaintainerScriptsFollowNoLinkAndTakeNothingAnotherAccountMade
                       PROPERTIES SKIP_RETURN_CODE 77)
  set_tests_properties(install.PutsEveryFileWhereTheSystemLooksAndTheStagedProgramRuns
                       install.ThePackageHoldsTheSameTreeAndItsMaintainerScripts
                       install.TheMaintainerScriptsFollowNoLinkAndTakeNothingAnotherAccountMade
                       PROPERTIES LABELS install TIMEOUT 600)
endif()
