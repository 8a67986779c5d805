# The sources of the game, of the machine it stands on and of the pieces every host shares,
# used by the native build (the window, the simulator, the tests) and the browser build.
get_filename_component(BOTLAB_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
file(GLOB BOTLAB_PLATFORM_SOURCES CONFIGURE_DEPENDS ${BOTLAB_SOURCE_ROOT}/src/platform/*.cpp)
# The hosts' shared pieces are the top of src/hosts/ alone: its folders are the hosts and the
# window's own room (src/hosts/window/), which the page never builds.
file(GLOB BOTLAB_HOST_SOURCES CONFIGURE_DEPENDS ${BOTLAB_SOURCE_ROOT}/src/hosts/*.cpp)
file(GLOB BOTLAB_GAME_SOURCES CONFIGURE_DEPENDS
  ${BOTLAB_SOURCE_ROOT}/src/state/*.cpp ${BOTLAB_SOURCE_ROOT}/src/shell/*.cpp
  ${BOTLAB_SOURCE_ROOT}/src/assets/*.cpp
  ${BOTLAB_SOURCE_ROOT}/src/play/*.cpp ${BOTLAB_SOURCE_ROOT}/src/world/*.cpp
  ${BOTLAB_SOURCE_ROOT}/src/ui/*.cpp ${BOTLAB_SOURCE_ROOT}/src/sound/*.cpp)
# The autopilot: the simulator's and the tests' player, and the demo of the window and the page.
file(GLOB BOTLAB_AUTOPILOT_SOURCES CONFIGURE_DEPENDS ${BOTLAB_SOURCE_ROOT}/src/autopilot/*.cpp)
