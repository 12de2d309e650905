# Every fuzz target built with the ordinary compiler against the normal
# libraries, with FuzzReplay.cpp in place of the fuzzing engine, and run
# over its committed corpus as a test: a target that no longer compiles or
# links breaks the build, and an input that once passed and now crashes or
# fails a target's own check fails the test. Long fuzzing stays with
# tools/fuzz.sh (clang and libFuzzer).
set(_fuzz_dir ${PROJECT_SOURCE_DIR}/fuzz)
function(quenda_fuzz_replay _name _source)
  add_executable(fuzz_replay_${_name} ${_fuzz_dir}/${_source} ${_fuzz_dir}/FuzzReplay.cpp ${ARGN})
  set_target_properties(fuzz_replay_${_name} PROPERTIES AUTOMOC OFF)
  if(EXISTS ${_fuzz_dir}/corpus/${_name})
    add_test(NAME fuzz_replay_${_name} COMMAND fuzz_replay_${_name} ${_fuzz_dir}/corpus/${_name})
    set_tests_properties(fuzz_replay_${_name} PROPERTIES LABELS fuzz TIMEOUT 120)
  endif()
endfunction()

# The decoders, each through ImageFile::decode; HEIC and WebP have no
# committed corpus (their seeds are written by fuzz_phone_seeds), so they
# are only built.
foreach(_name Jpeg Png Gif Tiff Bmp Pcx Ico Heif Webp JpegPreview)
  string(TOLOWER ${_name} _lower)
  quenda_fuzz_replay(${_lower} Fuzz${_name}.cpp)
  target_link_libraries(fuzz_replay_${_lower} PRIVATE quenda_imaging_core)
endforeach()
quenda_fuzz_replay(haircutout FuzzHairCutout.cpp)
target_link_libraries(fuzz_replay_haircutout PRIVATE quenda_hairimport)
quenda_fuzz_replay(language FuzzLanguage.cpp)
target_link_libraries(fuzz_replay_language PRIVATE quenda_lang_core)
quenda_fuzz_replay(faceplaces FuzzFacePlaces.cpp ${PROJECT_SOURCE_DIR}/composition/FacePlaces.cpp
  ${PROJECT_SOURCE_DIR}/face/HairTags.cpp)
target_include_directories(fuzz_replay_faceplaces PRIVATE ${PROJECT_SOURCE_DIR}/composition
  ${PROJECT_SOURCE_DIR}/imaging ${PROJECT_SOURCE_DIR}/face)
target_link_libraries(fuzz_replay_faceplaces PRIVATE quenda_lang_core)
quenda_fuzz_replay(consultation FuzzConsultation.cpp)
target_link_libraries(fuzz_replay_consultation PRIVATE quenda_consultation)
