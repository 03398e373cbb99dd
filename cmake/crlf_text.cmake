# cmake -DINPUT=file -DOUTPUT=file -P crlf_text.cmake: a copy of a text with CRLF line ends.
file(READ ${INPUT} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
