# cmake -DINPUT=file -DOUTPUT=file.c -DSYMBOL=name -P QvEmbedFile.cmake
# Writes the bytes of INPUT as a C array SYMBOL and its length SYMBOL_size.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}
     "/* Generated from ${INPUT}. */\n"
     "const unsigned char ${SYMBOL}[] = {\n${bytes}0};\n"
     "const unsigned long ${SYMBOL}_size = ${size};\n")
