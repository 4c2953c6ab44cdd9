# Installs the program as a desktop application: launcher entry, software-centre metadata and
# the icon at every size, all named by the application id. The binary's own rule lives with
# its target.
if(NOT QUILLMERE_GUI)
    return()
endif()

set(QUILLMERE_APP_ID "io.github.quillmere.Quillmere")
set(_packaging "${PROJECT_SOURCE_DIR}/packaging")
set(_icons "${PROJECT_SOURCE_DIR}/resources/icon")
# Documentation goes under the program's own name, where Debian looks for it.
set(_docdir "${CMAKE_INSTALL_DATAROOTDIR}/doc/quillmere")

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

# The example items, installed and also copied into the build tree, whose layout mirrors the
# installed one, so that the program finds them the same way in both.
file(GLOB _examples CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/resources/examples/*.bmp")
install(FILES ${_examples} DESTINATION "${CMAKE_INSTALL_DATADIR}/quillmere/examples")
foreach(_item ${_examples})
    get_filename_component(_name "${_item}" NAME)
    configure_file("${_item}" "${PROJECT_BINARY_DIR}/share/quillmere/examples/${_name}" COPYONLY)
endforeach()

# The licence as a machine-readable copyright file, the form Debian reads, made from LICENSE.
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" _license)
string(REGEX REPLACE "^.*Copyright \\(c\\) ([^\n]*)\n\n" "" _terms "${_license}")
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" _ "${_license}")
set(QUILLMERE_COPYRIGHT_HOLDERS "${CMAKE_MATCH_1}")
string(STRIP "${_terms}" _terms)
string(REGEX REPLACE "\n\n" "\n.\n" _terms "${_terms}")
string(REGEX REPLACE "\n" "\n " QUILLMERE_LICENSE_TERMS " ${_terms}")
configure_file("${_packaging}/copyright.in" "${PROJECT_BINARY_DIR}/packaging/copyright" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/packaging/copyright" DESTINATION "${_docdir}")

# The README, the changelog and the manual page (its header naming the version), compressed as
# Debian wants them: at most, without a time.
set(_pages "${PROJECT_BINARY_DIR}/packaging/pages")
configure_file("${PROJECT_SOURCE_DIR}/README.md" "${_pages}/README.md" COPYONLY)
configure_file("${_packaging}/changelog" "${_pages}/changelog" COPYONLY)
configure_file("${_packaging}/quillmere.1.in" "${_pages}/quillmere.1" @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
set(_compressed)
foreach(_file README.md changelog quillmere.1)
    set(_copy "${PROJECT_BINARY_DIR}/packaging/${_file}")
    add_custom_command(OUTPUT "${_copy}.gz"
        COMMAND ${CMAKE_COMMAND} -E copy "${_pages}/${_file}" "${_copy}"
        COMMAND ${GZIP_PROGRAM} -9nf "${_copy}"
        DEPENDS "${_pages}/${_file}" VERBATIM)
    list(APPEND _compressed "${_copy}.gz")
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${_compressed})
install(FILES "${PROJECT_BINARY_DIR}/packaging/README.md.gz"
              "${PROJECT_BINARY_DIR}/packaging/changelog.gz" DESTINATION "${_docdir}")
install(FILES "${PROJECT_BINARY_DIR}/packaging/quillmere.1.gz"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
