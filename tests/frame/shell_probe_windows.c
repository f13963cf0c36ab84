/* A stand-in for the program the Windows shell starts to open a file: records the arguments
   it was given (UTF-8, one "arg " line each) in the file named by CLIB_PROBE_RECORD, written
   whole and then moved into place. */
#include <windows.h>
/* shellapi.h needs windows.h first. */
#include <shellapi.h>
#include <stdio.h>

static void put_utf8(FILE* file, const wchar_t* text) {
  char bytes[4096];
  int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, (int)sizeof bytes, NULL, NULL);
  if (n > 0) fputs(bytes, file);
}

int main(void) {
  wchar_t record[2048];
  wchar_t partial[2100];
  DWORD length = GetEnvironmentVariableW(L"CLIB_PROBE_RECORD", record, 2048);
  if (length == 0 || length >= 2048) return 1;
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args == NULL) return 1;
  _snwprintf(partial, 2100, L"%ls.partial", record);
  FILE* file = _wfopen(partial, L"wb");
  if (file == NULL) return 1;
  for (int i = 1; i < count; ++i) {
    fputs("arg ", file);
    put_utf8(file, args[i]);
    fputs("\n", file);
  }
  fclose(file);
  return MoveFileExW(partial, record, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
