# The application bench (links chosen sheets and runs them on the manual
# clock), the sheets' tests' bench over it, and the checks of the linked
# application against its published listings: test support that the test
# programs and the benchmarks link, kept out of the controller. Built as the
# libraries under test are (optimised), since the scenarios spend their time
# in it.
add_library(app_test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/app_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/conformance.cpp
            ${CMAKE_CURRENT_LIST_DIR}/sheet_bench.cpp)
target_link_libraries(app_test_support PUBLIC executive)
target_include_directories(app_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
tc_warnings(app_test_support)
