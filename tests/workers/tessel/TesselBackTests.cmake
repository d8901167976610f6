add_library(orv_tessel_backtestpacks STATIC ${CMAKE_CURRENT_LIST_DIR}/BackTestPacks.cpp)
target_include_directories(orv_tessel_backtestpacks PUBLIC ${CMAKE_CURRENT_LIST_DIR})

orv_add_test(tessel_back_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BackTablesTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ButtonInfoTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/PsImportTest.cpp
  LIBS orv_tessel_back orv_tessel_backtestpacks orv_tessel_testsupport orv_testenv)
