# What `cmake --install` puts beside the program and the simulator (both install themselves
# from their own folders): on Linux and other freedesktop systems the desktop entry, the icon
# in the hicolor theme, the AppStream metainfo and the copyright file; elsewhere the licence.
# Then the package made from that tree by CPack (a .deb on Linux: scripts/package.sh).

set(TEPO_PACKAGE_NAME teposauna)
# The picture the software centres show; published with the sources.
set(TEPO_SCREENSHOT_URL
    "https://raw.githubusercontent.com/teposauna/TepoSauna/main/packaging/linux/screenshot-main.png")
# Sizes of the theme's PNG icons, in pixels; the SVG one goes under "scalable".
set(TEPO_ICON_SIZES 16 22 24 32 48 64 128 256 512)

if(UNIX AND NOT APPLE)
  set(tepo_desktop ${PROJECT_BINARY_DIR}/packaging/${TEPO_APP_ID}.desktop)
  set(tepo_metainfo ${PROJECT_BINARY_DIR}/packaging/${TEPO_APP_ID}.metainfo.xml)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/TepoSauna.desktop.in ${tepo_desktop} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/TepoSauna.metainfo.xml.in ${tepo_metainfo}
                 @ONLY)
  install(FILES ${tepo_desktop} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${tepo_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  # The theme's PNG icons are rendered from the application's SVG icon at build time.
  set(tepo_icon_svg ${PROJECT_SOURCE_DIR}/resources/images/TepoSauna.svg)
  add_executable(tepo_render_icon ${PROJECT_SOURCE_DIR}/tools/render-icon/render_icon.cpp)
  target_link_libraries(tepo_render_icon PRIVATE Qt6::Gui Qt6::Svg)
  set(tepo_icon_args)
  set(tepo_icon_pngs)
  foreach(size IN LISTS TEPO_ICON_SIZES)
    set(png ${PROJECT_BINARY_DIR}/packaging/icons/${size}x${size}/${TEPO_APP_ID}.png)
    list(APPEND tepo_icon_args ${size} ${png})
    list(APPEND tepo_icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_command(
    OUTPUT ${tepo_icon_pngs}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:tepo_render_icon> ${tepo_icon_svg} ${tepo_icon_args}
    DEPENDS tepo_render_icon ${tepo_icon_svg}
    COMMENT "Rendering the theme's application icons"
    VERBATIM)
  add_custom_target(tepo_icons ALL DEPENDS ${tepo_icon_pngs})
  install(FILES ${tepo_icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${TEPO_APP_ID}.svg)

  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${TEPO_PACKAGE_NAME})
else()
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# The package.
set(CPACK_PACKAGE_NAME ${TEPO_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The TepoSauna developers")
set(CPACK_PACKAGE_CONTACT "The TepoSauna developers <maintainers@teposauna.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "remote control for a sauna controller on the local network")
# The package's long description, one line of the control file per line here.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "TepoSauna shows a sauna controller's state in one window (temperature, set\n"
  "temperature, work time and timer, device lamps, controller type and firmware)\n"
  "and switches its devices, heating type and set points over Modbus TCP through\n"
  "the controller's Wi-Fi link device.\n"
  ".\n"
  "TepoSaunaHeadless (also `TepoSauna --headless`) runs the same without a window,\n"
  "on a small home server: polling, the heat-up estimate and planned starts.\n"
  ".\n"
  "The package also holds the controller simulator TepoSaunaSim, which plays a\n"
  "sauna on this computer: `TepoSauna --demo` shows it.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
if(UNIX AND NOT APPLE)
  set(CPACK_GENERATOR DEB)
else()
  set(CPACK_GENERATOR ZIP)
endif()

set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
# The run-time dependencies are the shared libraries the two programs link (the Qt 6 libraries,
# libmodbus, the C and C++ run-times), as dpkg-shlibdeps finds them in the binaries. The Qt
# libraries bring their X11 platform plugin and the SVG image and icon plugins with them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Fonts with the metrics of those the window was drawn for, and the Wayland platform plugin
# (without it the window runs through XWayland).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
