# vn_add_test(NAME SOURCES... LIBS ...): one QtTest executable, run offscreen by CTest.
function(vn_add_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name} PRIVATE Qt6::Test VnTestSupport ${T_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VNDESK_SOURCE_DIR=${CMAKE_SOURCE_DIR};VNDESK_BUILD_HOME=${VN_HOME}"
        TIMEOUT 600)
endfunction()
