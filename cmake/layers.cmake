# The game's layers, from the bottom, and the few files that stand in another layer than
# their folder's: the one list both layer checks read (check_layers.cmake over the
# includes, check_symbols.cmake over the objects' symbols), and the order the README
# gives. A file may use its own layer and the ones below; nothing reaches up, but for the
# exceptions listed here.
set(LAYER_platform 0)       # the operating system behind one header per service
set(LAYER_plugin   0)       # the plug-in's interface header, beside platform
set(LAYER_base     1)       # what every layer reads (the files placed there below)
set(LAYER_campaign 2)
set(LAYER_flight   3)       # flight and ordnance share a layer: the player's weapons fill
set(LAYER_ordnance 3)       # the ordnance pools and the ordnance damages aircraft
set(LAYER_assets   4)
set(LAYER_render   5)
set(LAYER_net      6)       # net and audio share a layer; flight reaches the link
set(LAYER_audio    6)       # through two hooks (g_app.lan_shot, lan_strike)
set(LAYER_ui       7)
set(LAYER_app      8)

# Files placed in another layer than their folder's, by folder/name without the
# extension (the header and the source go together).
set(LAYER_PLACED
  app/app_state             # base: frame clock, screens, input, settings, log, hooks, random
  flight/flight_specs       # base: the aircraft table and its parts, read from the set-up up
  render/render_height      # campaign: the ground is a function of the airfields and
                            # bunkers, and the set-up places the world on it
)
set(PLACE_app/app_state        base)
set(PLACE_flight/flight_specs  base)
set(PLACE_render/render_height campaign)

# The documented exceptions: <layer> may use <folder/name> of a higher layer.
set(LAYER_EXCEPTIONS
  "campaign>ordnance/ordnance_ships"  # set-up and victory read the fleet's records (data only)
)

# Files of the window-side folders (ui, audio) that build headless: a simulation file may
# include their header.
set(LAYER_HEADLESS
  ui/ui_menu                # the menu's logic, called by the frame
  ui/ui_pad                 # the pad's highlight on the screens of buttons, likewise
)

# How both checks read the lists above, for a file named by its folder/name stem:
# layer_name(stem out): the name of its layer (a placement, else its folder's), "" for a
# folder outside the layers; layer_reaches_up(user stem out): 1 when a file of layer
# `user` may not use it (its layer is above and no exception allows it), else 0.
function(layer_name stem out)
  string(REGEX MATCH "^[a-z]+" sub "${stem}")
  if(DEFINED PLACE_${stem})
    set(${out} ${PLACE_${stem}} PARENT_SCOPE)
  elseif(DEFINED LAYER_${sub})
    set(${out} ${sub} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

function(layer_reaches_up user stem out)
  layer_name(${stem} owner)
  set(up 0)
  if(NOT owner STREQUAL "" AND ${LAYER_${owner}} GREATER ${LAYER_${user}})
    list(FIND LAYER_EXCEPTIONS "${user}>${stem}" allowed)
    if(allowed EQUAL -1)
      set(up 1)
    endif()
  endif()
  set(${out} ${up} PARENT_SCOPE)
endfunction()
