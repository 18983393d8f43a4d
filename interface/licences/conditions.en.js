// The terms of use of Tessel', in English: data shown by the licences window.
export default `Tessel' terms of use
====================

Tessel' is a team planning program published by Velmora.

1. Use
You may install Tessel' and use it, privately or at work, on as many
computers as you wish.

2. Your data
Your schedules belong to you. Tessel' saves them only in the files you
choose, with backup copies beside those files, and keeps its display
preferences in your home folder. Tessel' sends nothing over the network:
no schedule, no statistics, no error report. Exported HTML pages make no
request.

3. Components
Tessel' is built on free components (the Atkinson Hyperlegible font, GTK,
GLib, WebKitGTK, brotli, nlohmann-json and other libraries of the system).
Each remains under its own licence, whose text is in the "Components" tab
of this window. These terms do not restrict any of the rights those
licences give you.

4. No warranty
Tessel' is provided "as is", without warranty of any kind. Keep your
schedule files on a medium that is backed up. Velmora cannot be held liable
for any loss of data or damage arising from the use of the program, to the
extent permitted by law.

5. Contact
tessel@velmora.fr
`;
