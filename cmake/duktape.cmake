# Duktape compiled from the source that Debian's duktape-dev ships, with the interrupt counter and the
# execution time-out check that the packaged library leaves out: a script that runs past its time
# limit then ends with an error instead of holding its thread. The check asks the program's
# `wardrobe_script_time_is_up` (src/platform/text/script_engine.cpp) with the heap's user data.
set(DUKTAPE_SOURCE_DIR /usr/share/duktape CACHE PATH "Folder of Duktape's duktape.c, duktape.h and duk_config.h")
set(duktape_dir ${CMAKE_BINARY_DIR}/duktape)

file(READ ${DUKTAPE_SOURCE_DIR}/duk_config.h duktape_config)
function(switch_on line replacement)
  string(FIND "${duktape_config}" "${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${DUKTAPE_SOURCE_DIR}/duk_config.h has no line ${line}")
  endif()
  string(REPLACE "${line}\n" "${replacement}\n" duktape_config "${duktape_config}")
  set(duktape_config "${duktape_config}" PARENT_SCOPE)
endfunction()
switch_on("#undef DUK_USE_INTERRUPT_COUNTER" "#define DUK_USE_INTERRUPT_COUNTER")
switch_on("#undef DUK_USE_EXEC_TIMEOUT_CHECK" "#define DUK_USE_EXEC_TIMEOUT_CHECK(udata) wardrobe_script_time_is_up(udata)
#if defined(DUK_COMPILING_DUKTAPE)
extern duk_bool_t wardrobe_script_time_is_up(void *udata);
#endif")
# Written through configure_file, which leaves an unchanged file alone, so nothing recompiles.
file(WRITE ${duktape_dir}/duk_config.h.generated "${duktape_config}")
configure_file(${duktape_dir}/duk_config.h.generated ${duktape_dir}/duk_config.h COPYONLY)
configure_file(${DUKTAPE_SOURCE_DIR}/duktape.h ${duktape_dir}/duktape.h COPYONLY)
configure_file(${DUKTAPE_SOURCE_DIR}/duktape.c ${duktape_dir}/duktape.c COPYONLY)

add_library(duktape_timed STATIC ${duktape_dir}/duktape.c)
target_include_directories(duktape_timed SYSTEM PUBLIC ${duktape_dir})
# Not our code: its warnings are Duktape's to mend.
target_compile_options(duktape_timed PRIVATE -w)
target_link_libraries(duktape_timed PUBLIC m)
