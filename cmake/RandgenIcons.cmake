# The program's icon as PNGs, drawn from its SVG at build time with rsvg-convert (a host
# program, also when building for Windows).
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(RANDGEN_ICON_SVG ${CMAKE_CURRENT_LIST_DIR}/../packaging/icons/randgen.svg)

# A rule that draws the icon SIZE pixels square into PATH.
function(randgen_icon_png size path)
    get_filename_component(folder ${path} DIRECTORY)
    add_custom_command(
        OUTPUT ${path}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} ${RANDGEN_ICON_SVG} -o ${path}
        DEPENDS ${RANDGEN_ICON_SVG}
        VERBATIM)
endfunction()
