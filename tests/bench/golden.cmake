# The golden pictures, on both builds: on Windows drawn from the .gau files'
# own bitmaps under Wine, against the same pictures.
add_bench_test(golden_tests
  ${CMAKE_CURRENT_LIST_DIR}/golden_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/areas_golden_test.cpp)
target_link_libraries(golden_tests PRIVATE benchdraw)
target_compile_definitions(golden_tests PRIVATE SOURCE_DIR="${PROJECT_SOURCE_DIR}")
