add_library(orv_tessel_backtestpacks STATIC ${CMAKE_CURRENT_LIST_DIR}/BackTestPacks.cpp)
target_include_directories(orv_tessel_backtestpacks PUBLIC ${CMAKE_CURRENT_LIST_DIR})

orv_add_test(tessel_back_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BackTablesTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ButtonInfoTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/PsImportTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/NavPackTest.cpp
  LIBS orv_tessel_back orv_tessel_backtestpacks orv_tessel_testsupport orv_testenv)

orv_add_test_program(tessel_run WMAIN SOURCES ${CMAKE_CURRENT_LIST_DIR}/TesselRun.cpp LIBS orv_shared)

orv_add_script_test(tessel_back_e2e SCRIPT ${CMAKE_CURRENT_LIST_DIR}/tessel_e2e.sh TIMEOUT 600)
orv_add_script_test(tessel_back_menus_e2e SCRIPT ${CMAKE_CURRENT_LIST_DIR}/tessel_menus_e2e.sh TIMEOUT 600)
orv_add_script_test(tessel_back_errors_e2e SCRIPT ${CMAKE_CURRENT_LIST_DIR}/tessel_errors_e2e.sh TIMEOUT 600)

# Benchmark program (run by bench_import.sh, not by the tests).
orv_add_test_program(navpack_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/NavPackBench.cpp LIBS orv_tessel_back)

# The end-to-end tests read Tessel's log for the lines of their own runs.
set_tests_properties(tessel_back_e2e tessel_back_menus_e2e tessel_back_errors_e2e
  PROPERTIES RESOURCE_LOCK tessel_log)
