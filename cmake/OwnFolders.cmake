# Every test runs with a home, XDG folders and a temporary folder of its own, under
# test-folders/ in the build tree; see own_folders.ctest.in.
set(QUILLMERE_TEST_FOLDERS ${PROJECT_BINARY_DIR}/test-folders)
set(QUILLMERE_OWN_FOLDERS ${PROJECT_SOURCE_DIR}/tests/support/own_folders.sh)
configure_file(${CMAKE_CURRENT_LIST_DIR}/own_folders.ctest.in
    ${PROJECT_BINARY_DIR}/own_folders.ctest @ONLY)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
    ${PROJECT_BINARY_DIR}/own_folders.ctest)
