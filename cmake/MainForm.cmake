# The main form, and the other forms with stacked pages that are slow to
# build, are compiled by uic here rather than by AUTOUIC, with one step on
# uic's output: each page of a stacked widget is created with that stack as
# its parent. uic creates such pages without a parent and addWidget then
# re-parents them, which polishes every style sheet of the page a second
# time; on the main form that was most of the window's construction.

set(LUMORA_MAIN_FORM_DIR ${CMAKE_BINARY_DIR}/mainform)
set(LUMORA_PARENTED_FORMS Brevanta BalanceListDialog)

# Keeps AUTOUIC of the calling directory's targets from making its own copy.
function(lumora_skip_main_form_uic)
    foreach(form ${LUMORA_PARENTED_FORMS})
        set_source_files_properties(${PROJECT_SOURCE_DIR}/forms/${form}.ui PROPERTIES SKIP_AUTOUIC ON)
    endforeach()
endfunction()

# The target that compiles the form, and every target that links it, finds
# its header.
function(lumora_main_form target form)
    set(raw ${LUMORA_MAIN_FORM_DIR}/ui_${form}.uic.h)
    set(header ${LUMORA_MAIN_FORM_DIR}/ui_${form}.h)
    add_custom_command(OUTPUT ${header}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMORA_MAIN_FORM_DIR}
        COMMAND Qt5::uic --no-autoconnection -o ${raw} ${PROJECT_SOURCE_DIR}/forms/${form}.ui
        COMMAND ${CMAKE_COMMAND} -DIN=${raw} -DOUT=${header} -P ${PROJECT_SOURCE_DIR}/cmake/ParentPages.cmake
        DEPENDS ${PROJECT_SOURCE_DIR}/forms/${form}.ui ${PROJECT_SOURCE_DIR}/cmake/ParentPages.cmake
        COMMENT "Compiling the form ${form}")
    add_custom_target(${target}_${form}_form DEPENDS ${header})
    add_dependencies(${target} ${target}_${form}_form)
    target_include_directories(${target} BEFORE PUBLIC ${LUMORA_MAIN_FORM_DIR})
    lumora_skip_main_form_uic()
endfunction()
