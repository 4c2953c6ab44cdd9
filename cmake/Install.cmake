# Installs the program as a desktop application: launcher entry, software-centre metadata and
# the icon at every size, all named by the application id. The binary's own rule lives with
# its target.
if(NOT QUILLMERE_GUI)
    return()
endif()

set(QUILLMERE_APP_ID "io.github.quillmere.Quillmere")
set(_packaging "${PROJECT_SOURCE_DIR}/packaging")
set(_icons "${PROJECT_SOURCE_DIR}/resources/icon")

install(FILES "${_packaging}/${QUILLMERE_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${_packaging}/${QUILLMERE_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The 64 x 64 picture is the one the window uses; the other sizes are scaled from it.
install(FILES "${_icons}/quillmere.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps"
        RENAME "${QUILLMERE_APP_ID}.png")
foreach(_size 16 32 48 128 256)
    install(FILES "${_icons}/hicolor/${_size}x${_size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps"
            RENAME "${QUILLMERE_APP_ID}.png")
endforeach()

file(GLOB _examples CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/resources/examples/*.bmp")
install(FILES ${_examples} DESTINATION "${CMAKE_INSTALL_DATADIR}/quillmere/examples")

install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
