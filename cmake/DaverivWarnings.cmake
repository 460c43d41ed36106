# Warning, hardening and sanitizer flags shared by every target of the project.
add_library(daveriv_options INTERFACE)
target_compile_options(daveriv_options INTERFACE -Wall -Wextra)
if(DAVERIV_WERROR)
  target_compile_options(daveriv_options INTERFACE -Werror)
endif()
# Optimised builds (the release and the package) are hardened as Debian
# builds its own packages: checked buffer functions, a stack protector, and
# relocations made read-only before the program runs. Debug builds leave
# them out: _FORTIFY_SOURCE needs optimisation, and the sanitizers cover more.
# A compiler that already defines _FORTIFY_SOURCE (some distributions' do)
# would warn about the redefinition, so it is undefined first.
set(optimised "$<NOT:$<CONFIG:Debug>>")
target_compile_options(daveriv_options INTERFACE $<${optimised}:-U_FORTIFY_SOURCE>
                                                 $<${optimised}:-D_FORTIFY_SOURCE=2>
                                                 $<${optimised}:-fstack-protector-strong>)
target_link_options(daveriv_options INTERFACE $<${optimised}:LINKER:-z,relro,-z,now>)
if(DAVERIV_SANITIZE)
  target_compile_options(daveriv_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(daveriv_options INTERFACE -fsanitize=address,undefined)
endif()

# daveriv_add_layer(NAME DEPENDS...)
# One static library per layer, made of every .cpp in its folder.
function(daveriv_add_layer name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;PUBLIC_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(daveriv_${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    # A layer that so far holds only headers.
    add_library(daveriv_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(daveriv_${name} ${scope} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(daveriv_${name} ${scope} daveriv_options ${ARG_DEPENDS} ${ARG_PUBLIC_LIBS})
endfunction()
