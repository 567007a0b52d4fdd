# Read by cpack as it packages, after the build: the package's description begins with the
# window's caption as the core has it (the core's facts, assets/).
file(READ "${CPACK_U235_CORE_FACTS}" facts)
string(JSON caption GET "${facts}" caption)
# The summary is the synopsis; CPack indents these lines below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "${caption} shows, in German, Arabic,
English, Persian, Polish, Russian, Turkish or Ukrainian, how a slow neutron is
captured by a uranium-235 nucleus, which bursts into krypton-89, barium-144 and
three fast neutrons, with explanatory texts beside the animation.")
