# Breaks one thing in a skin layout and expects the generator to refuse it with a reason,
# leaving no package behind.
file(READ ${LAYOUT} layout)
if(CASE STREQUAL "overlapping_keys")
  # key2 widened over key3: a pixel can belong to one element only.
  string(JSON layout SET "${layout}" groups 3 items 1 rect 2 "100")
  set(reason "overlaps")
elseif(CASE STREQUAL "key_touching_group_edge")
  # key1 on the keypad's top edge: no group colour above it, so the map search misses it.
  string(JSON layout SET "${layout}" groups 3 items 0 rect 1 "220")
  set(reason "touches its top or bottom edge")
elseif(CASE STREQUAL "edits_with_one_colour")
  # Both entry fields keyed alike: the map could not tell them apart.
  string(JSON colour GET "${layout}" groups 2 items 0 color)
  string(JSON layout SET "${layout}" groups 2 items 2 color "\"${colour}\"")
  set(reason "key colour close to")
elseif(CASE STREQUAL "group_outside_outline")
  # The keypad widened to the picture's left edge, beyond the window's outline.
  string(JSON layout SET "${layout}" groups 3 rect 0 "0")
  string(JSON layout SET "${layout}" groups 3 rect 2 "278")
  set(reason "reaches outside the window's outline")
else()
  message(FATAL_ERROR "unknown case ${CASE}")
endif()
set(broken ${WORK}/${CASE}.json)
set(package ${WORK}/${CASE}.qvz)
file(WRITE ${broken} "${layout}")
file(REMOVE ${package})
execute_process(COMMAND ${GENERATOR} package ${broken} ${package}
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(result EQUAL 0)
  message(FATAL_ERROR "${CASE}: the generator accepted a broken layout")
endif()
if(NOT errors MATCHES "${reason}")
  message(FATAL_ERROR "${CASE}: expected a reason with \"${reason}\", got: ${errors}")
endif()
if(EXISTS ${package})
  message(FATAL_ERROR "${CASE}: a package was written for a refused layout")
endif()
