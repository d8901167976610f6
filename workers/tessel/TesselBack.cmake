# The back end of Tessel: program-stream import, cell assignment, navigation-pack fix-up,
# information-file writers and the build drivers.
add_library(orv_tessel_back STATIC
  ${CMAKE_CURRENT_LIST_DIR}/BuildStages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CellAssign.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ButtonInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DomainAttributeSink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DvdTime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IfoTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IfoWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NavPack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PsImport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SubpictureUnit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VideoScanner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VobWriter.cpp)
target_include_directories(orv_tessel_back PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(orv_tessel_back PUBLIC orv_tessel_core orv_bytes)
