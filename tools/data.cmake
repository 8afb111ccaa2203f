# Registers the data-tree check with CTest. Include from the top-level
# CMakeLists.txt after enable_testing():  include(tools/data.cmake)
# The check uses only Python's standard library.
add_test(NAME data_tree COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/check_data.py ${CMAKE_SOURCE_DIR}/data)
