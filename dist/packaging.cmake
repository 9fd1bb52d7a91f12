# The Debian package: cmake --build build --target package writes
# build/orbalon_<version>_<arch>.deb from the install rules (dist/), for the
# DEB generator's prefix /usr. Its library dependencies come from
# dpkg-shlibdeps (the sound module's SDL2 and SDL2_mixer among them); the
# soundfont the music is played with is added by hand.
# cmake --build build --target package_source writes the source tarball.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbalon)
set(CPACK_PACKAGE_VENDOR "The Orbalon developers")
set(CPACK_PACKAGE_CONTACT "The Orbalon developers <developers@orbalon.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: dodge the hunting sphere and turn it on the computer")
set(CPACK_PACKAGE_DESCRIPTION
  "A glowing sphere flies across the play field, hunting one of two players.
You steer the blue player with the pointer and fire your beam at the sphere;
a hit turns the sphere toward the computer's red player. When the sphere
touches a player, the other player wins the round. Ten rounds make a game.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://orbalon.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "timgm6mb-soundfont | fluid-soundfont-gm")
# The game asks Qt's platform interface for the Wayland connection, which
# only the Qt release it was built against keeps the same; Debian's Qt
# names its release so.
if(ORBALON_QT_PRIVATE_ABI)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", qt6-base-abi (= ${Qt6Gui_VERSION})")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git" "/build[^/]*/")
include(CPack)
