# The main form is compiled by uic here rather than by AUTOUIC, with one step
# on uic's output: each page of a stacked widget is created with that stack
# as its parent. uic creates such pages without a parent and addWidget then
# re-parents them, which polishes every style sheet of the page a second
# time; on this form that was most of the window's construction.

set(LUMORA_MAIN_FORM_DIR ${CMAKE_BINARY_DIR}/mainform)

# Keeps AUTOUIC of the calling directory's targets from making its own copy.
function(lumora_skip_main_form_uic)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/forms/Brevanta.ui PROPERTIES SKIP_AUTOUIC ON)
endfunction()

function(lumora_main_form target)
    set(raw ${LUMORA_MAIN_FORM_DIR}/ui_Brevanta.uic.h)
    set(header ${LUMORA_MAIN_FORM_DIR}/ui_Brevanta.h)
    add_custom_command(OUTPUT ${header}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMORA_MAIN_FORM_DIR}
        COMMAND Qt5::uic --no-autoconnection -o ${raw} ${PROJECT_SOURCE_DIR}/forms/Brevanta.ui
        COMMAND ${CMAKE_COMMAND} -DIN=${raw} -DOUT=${header} -P ${PROJECT_SOURCE_DIR}/cmake/ParentPages.cmake
        DEPENDS ${PROJECT_SOURCE_DIR}/forms/Brevanta.ui ${PROJECT_SOURCE_DIR}/cmake/ParentPages.cmake
        COMMENT "Compiling the main form")
    add_custom_target(${target}_form DEPENDS ${header})
    add_dependencies(${target} ${target}_form)
    target_include_directories(${target} BEFORE PUBLIC ${LUMORA_MAIN_FORM_DIR})
    lumora_skip_main_form_uic()
endfunction()
