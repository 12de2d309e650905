# Start-up to the first paint: the program against an empty main window.
# The empty window is linked to everything the program links, and keeps
# every shared library on its list, so both processes load the same ones.
add_executable(bench_empty_main_window EmptyMainWindow.cpp)
target_link_libraries(bench_empty_main_window PRIVATE quenda_app)
target_link_options(bench_empty_main_window PRIVATE -Wl,--no-as-needed)
add_executable(bench_startup StartupBench.cpp)
target_link_libraries(bench_startup PRIVATE benchmark::benchmark)
target_compile_definitions(bench_startup PRIVATE
  QUENDA_PROGRAM="$<TARGET_FILE:quenda>"
  QUENDA_EMPTY_WINDOW="$<TARGET_FILE:bench_empty_main_window>")
add_dependencies(bench_startup quenda bench_empty_main_window)
