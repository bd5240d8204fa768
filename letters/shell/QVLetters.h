/* QVLetters: the plain C entries of libQVLetters.so for native hosts.
 *
 * _cppPrintLetters prints a letters request into the library's output buffer and
 * returns that buffer: one ASCII digit giving the number of records that follow
 * (0, 1 or 2), then per paper size (LETTER first, then LEGAL) a record of two ASCII
 * digits (length of the file name), the file name, eight ASCII digits (length of
 * the document) and the document (PDF, or the page stream when OutputPDFs=0).
 * The bytes after the last record are zero. Texts are Windows-1252 bytes.
 *
 * The returned pointer is the library's own buffer: it stays valid until the next
 * call into the same library, which may overwrite it. The library's lock covers a
 * call only, not the reading of its result afterwards: a host that calls from
 * several threads must serialise its calls and its reading of each result itself.
 *
 * The host log list: a native host that wants the library's log lines registers a
 * QVLLogList with _setQVLLogList; addLine is called once per line (a Windows-1252
 * text without line end) on the calling thread, while the library's lock is held,
 * so it must not call back into the library. Register NULL to stop. A control byte
 * in a line (a line end or a tab from a caller's text among them) comes escaped as
 * in the mini log's entries, as \n, \r, \t or \xNN: no line holds a byte below 32
 * or 127.
 */
#ifndef QVLETTERS_H
#define QVLETTERS_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QVLLogList {
    void (*addLine)(void* context, const char* line);
    void* context;
} QVLLogList;

char* _cppPrintLetters(char* title, char* fileName, char* letterData, char* templateFolder);
/* Returns its argument; the pointer must stay valid until it is replaced or removed. */
void* _setQVLLogList(void* list);
const char* _getHelloStr(void);
/* "Testing is true" or "Testing is false"; valid until the next call into the library. */
const char* _getTestingStr(void);

#ifdef __cplusplus
}
#endif

#endif /* QVLETTERS_H */
