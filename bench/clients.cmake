# The client records against SQLite and a local PostgreSQL server.
if(TARGET quenda_clients_store AND TARGET quenda_consultation)
  add_executable(bench_clients ${CMAKE_CURRENT_LIST_DIR}/ClientStoreBench.cpp
                               ${CMAKE_CURRENT_LIST_DIR}/BenchHair.cpp
                               ${CMAKE_SOURCE_DIR}/tests/clients/PostgresServer.cpp)
  target_include_directories(bench_clients PRIVATE ${CMAKE_SOURCE_DIR}/tests/clients)
  target_compile_definitions(bench_clients PRIVATE QUENDA_CHAIN_SCRIPT="${CMAKE_SOURCE_DIR}/salon/quenda-rede.sql")
  target_link_libraries(bench_clients PRIVATE quenda_clients_store quenda_consultation quenda_imaging_core benchmark::benchmark Qt6::Widgets Qt6::Sql)
endif()
