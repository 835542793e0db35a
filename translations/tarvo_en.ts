<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CliRunner</name>
    <message>
        <source>TARVO_NOW must be &quot;yyyy-mm-dd hh:mm:ss&quot;, not &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: cannot write to standard output: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tarvo: unknown command &apos;%1&apos;.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unexpected failure: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unexpected failure of an unknown kind</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CmdAdd</name>
    <message>
        <source>the task was saved with the id %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CmdExportCsv</name>
    <message>
        <source>The CSV file name is empty.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CmdExportXml</name>
    <message>
        <source>The XML file name is empty.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CmdImportCsv</name>
    <message>
        <source>%1: The file cannot be read. Nothing was imported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 problem(s) above. Nothing was imported; --lenient imports the file with default values and without the records that have no name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operation is successfully accomplished: %1 new tasks, %2 tasks in all.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CmdList</name>
    <message>
        <source>--due: unknown range &apos;%1&apos;; use one of %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database has no filter presets.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No filter preset is named &apos;%1&apos;; the presets are: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No category is named &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--done takes yes or no.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Give either --due or --due-before.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Give either --json or --count.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CmdMove</name>
    <message>
        <source>--category is required.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must select &apos;Category&apos;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CmdOccurrences</name>
    <message>
        <source>--count takes a number from 1 to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(the rule yields no dates beyond this one)
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CmdPasswd</name>
    <message>
        <source>Invalid Password: give the new password twice on standard input, one line each.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Password: the new password is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Password: the two entries differ.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Password: at most %1 characters.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CmdRemind</name>
    <message>
        <source>No reminder mail was sent: no mail server is set in the options (%1).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CmdTodoHtml</name>
    <message>
        <source>No resource has the id &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page&apos;s file name is empty.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CmdUpgrade</name>
    <message>
        <source>%1 already has format version %2.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an empty file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>format version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 rewritten as format version %3.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Command</name>
    <message>
        <source>Give the password either with --password-file or with --password-stdin.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Unknown option --%1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The option --%1 needs a value.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The option --%1 takes no value.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The option --%1 may be given only once.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too few arguments.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too many arguments.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DatabaseFile</name>
    <message>
        <source>Not a regular file: a database is a regular file (or a symbolic link to one).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is in use by another program.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File already exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file keeps changing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the database is open for reading only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the new database was given up after a failed save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot create a file beside the database: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nothing was written</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DatabaseSections</name>
    <message>
        <source>categories nested too deeply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a category id appears twice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a resource id appears twice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an assignment id appears twice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an assignment names an unknown resource</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>recurrence kind out of range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a task id appears twice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown format version</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DateRanges</name>
    <message>
        <source>Yesterday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This Week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty date</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DurationText</name>
    <message>
        <source>You must enter a valid number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>weeks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hours</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExportFile</name>
    <message>
        <source>This file is an open database; an export never writes over a database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is in use by another program; an export does not write over it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No program reads from this pipe.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FormatDuration</name>
    <message>
        <source>%1d %2h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1h %2m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1d</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> %1h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> %1m</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PasswordVerifier</name>
    <message>
        <source>the cryptography library could not start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not enough memory to protect the password</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecurrenceTexts</name>
    <message>
        <source>Monday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Friday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>January</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>February</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>March</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>April</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>May</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>June</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>July</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>August</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>September</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>October</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>November</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>December</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1st</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2nd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3rd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4th</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SecretBox</name>
    <message>
        <source>the cryptography library could not start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot use the key file &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its folder cannot be created</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is not a key of this program or cannot be read; remove it to have a new key made (passwords must then be typed again)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the new key cannot be read back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TCSVImport</name>
    <message>
        <source>is not a date and time as yyyy-mm-dd hh:mm:ss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read as the time of the import.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is not a number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read as 0.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is not a whole number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is not a priority (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read as %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is not a status (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is neither True nor False</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read as False.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is cut off: the file ends in the middle of it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>has more fields than the header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>should be the header, but names no known column (id, name, priority, ...)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>has no name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot be imported: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operation is successfully accomplished</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TCSVReport</name>
    <message>
        <source>Record %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, column &quot;%1&quot;: &quot;%2&quot; %3.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFtpClient</name>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Site</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User/Pass</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User/Site</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTTP Proxy With FTP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a valid FTP host name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You need to fill FTP Options (Tools-&gt;Options-&gt;FTP), before putting data to ftp.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The FTP proxy type &quot;%1&quot; is not supported. Choose &quot;HTTP Proxy With FTP&quot; or turn the proxy off (Tools-&gt;Options-&gt;FTP).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1:%2&quot; is not a valid proxy address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a valid file name on the server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Storing %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stored %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnected.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFtpUploadQueue</name>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Putting data to ftp...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TMailClient</name>
    <message>
        <source>&quot;%1&quot; is not a valid SMTP host name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a valid SMTP port.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting to %1:%2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending message.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnected.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TMailMessage</name>
    <message>
        <source>Cannot read the attachment &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a valid e-mail address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The mail &quot;%1&quot; has no recipient address.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TMailQueue</name>
    <message>
        <source>You need to fill SMTP Options (Tools-&gt;Options-&gt;SMTP), before sending email.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error while trying to send email.
(</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>)
The error can occur with failing internet connections or wrong SMTP options(Tools-&gt;Options-&gt;SMTP).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending message...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPublishTransfer</name>
    <message>
        <source>The network library could not be initialised.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPublisher</name>
    <message>
        <source>Complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uncomplete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Do List for &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Do List for &apos;%1&apos; has been updated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to link below for view your new to do list:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tasks Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task &apos;%1&apos; coming soon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The CSV attachment for &apos;%1&apos; could not be written; the mail goes without it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The to-do list page of &apos;%1&apos; could not be written to the temporary folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No data to send for resource &apos;%1&apos;,all task have been completed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSession</name>
    <message>
        <source>The database file name is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: Is a folder, not a database file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error while reading file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is protected by a password; give it with --password-file FILE or --password-stdin.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Password</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSettings</name>
    <message>
        <source>settings file &quot;%1&quot;, section [%2], key &quot;%3&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot store this name in the %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty value without a type in the %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read a value of type %1 from the %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write a value of type %1 to the %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write the settings file &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it exists but could not be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is read-only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its folder cannot be created</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTMArch</name>
    <message>
        <source>unexpected end of data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>length beyond the end of data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>negative string length</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTMFacade</name>
    <message>
        <source>Error while reading file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Tasks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>clipboard payload of an unknown version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The tasks on the clipboard cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTMFilterItem</name>
    <message>
        <source>filter: negative condition count</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>filter: unknown condition class %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTMFilterItemField</name>
    <message>
        <source>filter condition: negative value count</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTMFilterItemField_Date</name>
    <message>
        <source>equal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>doesn&apos;t equal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>less</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>less or equal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>greater</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>greater or equal</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTMFilterManager</name>
    <message>
        <source>filters: negative preset count</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTMFilterStruct</name>
    <message>
        <source>Completion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assignment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Completted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Category</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTMRecurrenceRule</name>
    <message>
        <source>instants too far apart to compare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown recurrence rule kind %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source><byte value="xd"/>  Start at </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> and doesn&apos;t end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> and will be finished after </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> repeats(</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> and will be finished on </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no further occurrence
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (beyond the end)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>date outside the years 1 to 9999</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Hourly, every </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> h and </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> min.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Daily, every </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> day.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Weekly, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>every </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> week.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>every even week.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>every odd week.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every week.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> week of month.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source><byte value="xd"/>  In </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source><byte value="xd"/>  Day(s) of week are </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Monthly, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> every months at </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> every </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> month(s) at </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>annual occurrence beyond the year 9999</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Annually, every </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> year(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Once, at </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTMRecurrenceRuleList</name>
    <message>
        <source>unknown recurrence rule kind %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTMTaskManager</name>
    <message>
        <source>Are you sure you want to delete this task?
&apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to delete all selected tasks?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTaskColumnList</name>
    <message>
        <source>ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Estimated Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actual Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Due Date&amp;Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resource(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resource Department(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Category</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hyperlink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Completed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Last Modified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Days Left</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTaskDraft</name>
    <message>
        <source>You must fill &apos;Name&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must select &apos;Category&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must fill &apos;Due Date&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must fill &apos;Reminder Date&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must fill &apos;Reminder Time&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must fill &apos;Before&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must fill &apos;Before Kind&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound file (&apos;%1&apos;) wasn&apos;t found</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTransferWorker</name>
    <message>
        <source>Out of memory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown error.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TXmlDataFile</name>
    <message>
        <source>the XML data file cannot be written: the device is not open for writing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the XML data file cannot be written: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write the file &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TaskArgs</name>
    <message>
        <source>--%1: unknown %2 &apos;%3&apos;; use one of %4 or 0 to 5.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1: &apos;%2&apos; is not a date as yyyy-mm-dd hh:mm.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No task has the id &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--category: the category name is empty.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TaskPriority</name>
    <message>
        <source>Lowest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Highest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Urgent</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TaskStatus</name>
    <message>
        <source>Created</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put On Hold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TaskToHTML</name>
    <message>
        <source>Complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uncomplete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
