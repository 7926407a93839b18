<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pl">
<context>
    <name>HeatingType</name>
    <message>
        <source>Sucha</source>
        <translation>Dry</translation>
    </message>
    <message>
        <source>Podczerwień</source>
        <translation>Infrared</translation>
    </message>
    <message>
        <source>Kombi</source>
        <translation>Combi</translation>
    </message>
    <message>
        <source>Parowa</source>
        <translation>Steam</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Usage: %1</source>
        <translation>Usage: %1</translation>
    </message>
    <message>
        <source>[options]</source>
        <translation>[options]</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>Arguments:</source>
        <translation>Arguments:</translation>
    </message>
    <message>
        <source>Displays help on commandline options.</source>
        <translation>Displays help on commandline options.</translation>
    </message>
    <message>
        <source>Displays help including Qt specific options.</source>
        <translation>Displays help including Qt specific options.</translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation>Displays version information.</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>Unknown option &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>Unknown options: %1.</translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>Missing value after &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>Unexpected value after &apos;%1&apos;.</translation>
    </message>
</context>
<context>
    <name>SettingsNotice</name>
    <message>
        <source>Nie udało się odczytać ustawień z pliku %1. Program używa ustawień domyślnych.</source>
        <translation>The settings could not be read from the file %1. The program uses the default settings.</translation>
    </message>
    <message>
        <source>Przed zapisem ustawień stary plik zostanie zachowany jako %1.</source>
        <translation>Before the settings are saved, the old file will be kept as %1.</translation>
    </message>
    <message>
        <source>Ustawienia</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>TBackgroundKeeper</name>
    <message>
        <source>Pokaż</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Anuluj plan</source>
        <translation>Cancel plan</translation>
    </message>
    <message>
        <source>Zakończ</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Program działa dalej w zasobniku systemowym, żeby uruchomić zaplanowane nagrzewanie. Menu tej ikony pokazuje okno albo kończy program.</source>
        <translation>The program keeps running in the system tray to start the planned heat-up. This icon&apos;s menu shows the window or quits the program.</translation>
    </message>
    <message>
        <source>Plan nagrzewania czeka, a uruchomi go tylko działający program.</source>
        <translation>A heat-up plan is waiting, and only a running program can start it.</translation>
    </message>
    <message>
        <source>Zostawić program w tle, bez okna? Okno wróci po ponownym uruchomieniu programu.</source>
        <translation>Keep the program running in the background, without its window? Starting the program again brings the window back.</translation>
    </message>
    <message>
        <source>Działaj w tle</source>
        <translation>Run in background</translation>
    </message>
    <message>
        <source>Nie zamykaj</source>
        <translation>Don&apos;t close</translation>
    </message>
    <message>
        <source>Plan nagrzewania czeka.</source>
        <translation>A heat-up plan is waiting.</translation>
    </message>
    <message>
        <source>Anulować plan przed zakończeniem programu? Zachowany plan wróci przy następnym uruchomieniu; start, który minie, gdy program nie działa, nie zostanie wysłany.</source>
        <translation>Cancel the plan before quitting? A kept plan comes back at the next start of the program; a start time that passes while the program is not running is never sent.</translation>
    </message>
    <message>
        <source>Anuluj plan i zakończ</source>
        <translation>Cancel plan and quit</translation>
    </message>
    <message>
        <source>Zakończ, zachowaj plan</source>
        <translation>Quit, keep plan</translation>
    </message>
    <message>
        <source>Nie kończ</source>
        <translation>Don&apos;t quit</translation>
    </message>
    <message>
        <source>Sauna grzeje się według planu, a program śledzi nagrzewanie.</source>
        <translation>The sauna is heating as planned, and the program follows the heat-up.</translation>
    </message>
    <message>
        <source>Sauna grzeje się według planu.</source>
        <translation>The sauna is heating as planned.</translation>
    </message>
    <message>
        <source>Wyłączyć piec przed zakończeniem programu? Włączony piec wyłączy dopiero sterownik po swoim czasie pracy.</source>
        <translation>Switch the heater off before quitting? Left on, the heater goes off only when the controller&apos;s work time is over.</translation>
    </message>
    <message>
        <source>Wyłącz piec i zakończ</source>
        <translation>Switch off and quit</translation>
    </message>
    <message>
        <source>Zakończ, piec zostaje włączony</source>
        <translation>Quit, leave the heater on</translation>
    </message>
</context>
<context>
    <name>TCommandFeedback</name>
    <message>
        <source>Brak połączenia – polecenie nie zostało wysłane</source>
        <translation>No connection – the command was not sent</translation>
    </message>
    <message>
        <source>Zbyt wiele poleceń naraz – polecenie nie zostało wysłane</source>
        <translation>Too many commands at once – the command was not sent</translation>
    </message>
    <message>
        <source>Polecenie nie zostało wysłane na czas</source>
        <translation>The command could not be sent in time</translation>
    </message>
    <message>
        <source>Sterownik nie wykonał polecenia</source>
        <translation>The controller did not carry out the command</translation>
    </message>
    <message>
        <source>Brak potwierdzenia polecenia od sterownika</source>
        <translation>The controller did not confirm the command</translation>
    </message>
</context>
<context>
    <name>TConnectionPage</name>
    <message>
        <source>SERWER STOP</source>
        <translation>SERVER STOP</translation>
    </message>
    <message>
        <source>SERWER START</source>
        <translation>SERVER START</translation>
    </message>
    <message>
        <source>Brak adresu IP: wpisz adres serwera.</source>
        <translation>No IP address: enter the server&apos;s address.</translation>
    </message>
    <message>
        <source>Błędny numer portu: podaj liczbę od 1 do 65535.</source>
        <translation>Wrong port number: enter a number from 1 to 65535.</translation>
    </message>
    <message>
        <source>Wyszukiwanie przerwane.</source>
        <translation>Search stopped.</translation>
    </message>
    <message>
        <source>Szukam… %1/%2</source>
        <translation>Searching… %1/%2</translation>
    </message>
    <message>
        <source>Znaleziono: %1</source>
        <translation>Found: %1</translation>
    </message>
    <message>
        <source>Znaleziono sterowników: %1</source>
        <translation>Controllers found: %1</translation>
    </message>
    <message>
        <source>Nie znaleziono sterownika.</source>
        <translation>No controller found.</translation>
    </message>
    <message>
        <source>Nie znaleziono sterownika sauny w sieci lokalnej (port %1). Sprawdź, czy Q250 jest włączony i połączony z siecią, albo wybierz stałe IP i wpisz adres.</source>
        <translation>No sauna controller was found on the local network (port %1). Check that the Q250 is switched on and connected to the network, or choose a fixed IP and type in the address.</translation>
    </message>
    <message>
        <source>Błędny adres IP: podaj cztery liczby od 0 do 255 rozdzielone kropkami (np. 192.168.0.222) albo nazwę komputera.</source>
        <translation>Invalid IP address: give four numbers from 0 to 255 separated by dots (e.g. 192.168.0.222) or a computer name.</translation>
    </message>
    <message>
        <source>Sprawdzam nazwę %1…</source>
        <translation>Looking up the name %1…</translation>
    </message>
    <message>
        <source>Nie znaleziono nazwy %1.</source>
        <translation>Name %1 not found.</translation>
    </message>
    <message>
        <source>Nie znaleziono adresu IPv4 komputera o nazwie %1: sprawdź nazwę albo wpisz adres IP.</source>
        <translation>No IPv4 address was found for the computer named %1: check the name or type in the IP address.</translation>
    </message>
    <message>
        <source>%1: adres %2</source>
        <translation>%1: address %2</translation>
    </message>
    <message>
        <source>Sprawdzanie nazwy przerwane.</source>
        <translation>Name lookup stopped.</translation>
    </message>
</context>
<context>
    <name>TControllerChoiceDialog</name>
    <message>
        <source>Znaleziono kilka sterowników. Wybierz ten, z którym program ma się połączyć:</source>
        <translation>Several controllers were found. Choose the one to connect to:</translation>
    </message>
    <message>
        <source>Adres IP</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>Typ sterownika</source>
        <translation>Controller type</translation>
    </message>
    <message>
        <source>Wersja</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Połącz</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Anuluj</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Znalezione sterowniki</source>
        <translation>Controllers found</translation>
    </message>
</context>
<context>
    <name>THeadlessFrontEnd</name>
    <message>
        <source>Odczyty ze sterownika są aktualne.</source>
        <translation>The controller&apos;s readings are live.</translation>
    </message>
    <message>
        <source>Odczyty ze sterownika są nieaktualne.</source>
        <translation>The controller&apos;s readings are no longer live.</translation>
    </message>
    <message>
        <source>Sauna gotowa: osiągnęła zadaną temperaturę %1°C.</source>
        <translation>Sauna ready: it has reached the set temperature of %1°C.</translation>
    </message>
    <message>
        <source>Ustawienia nie każą łączyć się przy starcie: odpytywanie wyłączone.</source>
        <translation>The settings do not connect at the start: polling is off.</translation>
    </message>
    <message>
        <source>Błędny adres albo port w ustawieniach (%1): odpytywanie wyłączone.</source>
        <translation>Wrong address or port in the settings (%1): polling is off.</translation>
    </message>
    <message>
        <source>Odpytywanie sterownika %1 rozpoczęte.</source>
        <translation>Polling of controller %1 started.</translation>
    </message>
    <message>
        <source>Sprawdzam nazwę %1…</source>
        <translation>Looking up the name %1…</translation>
    </message>
    <message>
        <source>Nie znaleziono adresu IPv4 komputera o nazwie %1: odpytywanie wyłączone.</source>
        <translation>No IPv4 address found for the computer named %1: polling is off.</translation>
    </message>
    <message>
        <source>Szukam sterownika w sieci lokalnej (port %1)…</source>
        <translation>Searching the local network for the controller (port %1)…</translation>
    </message>
    <message>
        <source>Nie znaleziono sterownika sauny w sieci lokalnej (port %1): odpytywanie wyłączone.</source>
        <translation>No sauna controller found on the local network (port %1): polling is off.</translation>
    </message>
    <message>
        <source>Znaleziono kilka sterowników (%1); bez okna żaden nie zostaje wybrany: wpisz adres jednego w ustawieniach albo wybierz go w oknie. Odpytywanie wyłączone.</source>
        <translation>Several controllers found (%1); without a window none is chosen: put the address of one in the settings or choose it in the window. Polling is off.</translation>
    </message>
    <message>
        <source>Odpytywanie zatrzymane.</source>
        <translation>Polling stopped.</translation>
    </message>
    <message>
        <source>Łączenie ze sterownikiem…</source>
        <translation>Connecting to the controller…</translation>
    </message>
    <message>
        <source>Połączenie ze sterownikiem działa.</source>
        <translation>Connection to the controller works.</translation>
    </message>
    <message>
        <source>Połączenie ze sterownikiem zawodzi.</source>
        <translation>Connection to the controller is failing.</translation>
    </message>
    <message>
        <source>Szacowana gotowość sauny: %1.</source>
        <translation>The sauna is estimated to be ready at %1.</translation>
    </message>
    <message>
        <source>Plan na %1 nie został zrobiony: %2</source>
        <translation>No plan made for %1: %2</translation>
    </message>
    <message>
        <source>Piec nie został włączony.</source>
        <translation>The heater was not switched on.</translation>
    </message>
    <message>
        <source>start %1, gotowa %2%3</source>
        <translation>start %1, ready %2%3</translation>
    </message>
    <message>
        <source>(szacunkowo: brak poznanych nagrzań)</source>
        <translation>(rough: no heat-ups learned yet)</translation>
    </message>
    <message>
        <source>start teraz, gotowa %1</source>
        <translation>start now, ready %1</translation>
    </message>
    <message>
        <source>za późno, najwcześniej gotowa o %1 (%2 min po czasie).</source>
        <translation>too late, ready at %1 at the earliest (%2 min late).</translation>
    </message>
    <message>
        <source>czas pracy sterownika wynosi 0, sterownik nie będzie grzał.</source>
        <translation>the controller&apos;s work time is 0, so it would not heat.</translation>
    </message>
    <message>
        <source>sauna nie osiąga zadanej temperatury.</source>
        <translation>the sauna does not reach the set temperature.</translation>
    </message>
    <message>
        <source>brak odczytów ze sterownika.</source>
        <translation>no readings from the controller.</translation>
    </message>
    <message>
        <source>zdalne uruchomienie nie zostało potwierdzone (--confirm-safety).</source>
        <translation>the remote start has not been confirmed (--confirm-safety).</translation>
    </message>
    <message>
        <source>piec już grzeje.</source>
        <translation>the heater is already on.</translation>
    </message>
    <message>
        <source>sterownik zakończy grzanie o %1, zanim sauna będzie gotowa.</source>
        <translation>the controller ends heating at %1, before the sauna is ready.</translation>
    </message>
    <message>
        <source>Brak planu.</source>
        <translation>No plan.</translation>
    </message>
    <message>
        <source>Plan czeka na start: %1.</source>
        <translation>Plan waiting for its start: %1.</translation>
    </message>
    <message>
        <source>Pora startu planu (gotowa %1): czekam na świeży odczyt pieca.</source>
        <translation>Time for the plan&apos;s start (ready %1): waiting for a fresh reading of the heater.</translation>
    </message>
    <message>
        <source>Wysłano polecenie włączenia pieca (plan, gotowa %1).</source>
        <translation>Heater switch-on command sent (plan, ready %1).</translation>
    </message>
    <message>
        <source>Grzeje wg planu, gotowa %1.</source>
        <translation>Heating as planned, ready %1.</translation>
    </message>
    <message>
        <source>Plan wstrzymany: %1</source>
        <translation>Plan on hold: %1</translation>
    </message>
    <message>
        <source>Start pominięty (gotowa %1): nic nie zostało wysłane.</source>
        <translation>Start missed (ready %1): nothing was sent.</translation>
    </message>
    <message>
        <source>Piec się nie włączył (gotowa %1).</source>
        <translation>The heater did not switch on (ready %1).</translation>
    </message>
    <message>
        <source>Plan anulowany: czekam na odczyt pieca…</source>
        <translation>Plan cancelled: waiting for a reading of the heater…</translation>
    </message>
    <message>
        <source>Plan zapisany: %1</source>
        <translation>Plan saved: %1</translation>
    </message>
    <message>
        <source>Plan przeliczony: %1</source>
        <translation>Plan worked out again: %1</translation>
    </message>
    <message>
        <source>Plan nie może ruszyć: %1</source>
        <translation>The plan cannot go ahead: %1</translation>
    </message>
    <message>
        <source>Plan się spóźni o %1 min; wstrzymany, piec nie zostaje włączony.</source>
        <translation>The plan will be %1 min late; on hold, the heater is not switched on.</translation>
    </message>
    <message>
        <source>Pora startu, a odczyty są nieaktualne: ponawiam start.</source>
        <translation>Time to start, but the readings are not live: retrying the start.</translation>
    </message>
    <message>
        <source>Start planu pominięty (%1): nic nie zostało wysłane.</source>
        <translation>The plan&apos;s start was missed (%1): nothing was sent.</translation>
    </message>
    <message>
        <source>brak połączenia</source>
        <translation>no connection</translation>
    </message>
    <message>
        <source>brak odczytu pieca</source>
        <translation>no reading of the heater</translation>
    </message>
    <message>
        <source>zegar przestawiony</source>
        <translation>the clock was changed</translation>
    </message>
    <message>
        <source>plan prowadzi inna kopia</source>
        <translation>another copy holds the plan</translation>
    </message>
    <message>
        <source>Start planu minął, gdy program nie działał: nic nie zostało wysłane.</source>
        <translation>The plan&apos;s start passed while the program was not running: nothing was sent.</translation>
    </message>
    <message>
        <source>W porze startu piec już grzał: nic nie wysłano, plan zakończony.</source>
        <translation>At the start the heater was already on: nothing sent, the plan is over.</translation>
    </message>
    <message>
        <source>Piec włączono ręcznie przed startem: plan zakończony.</source>
        <translation>The heater was switched on by hand before the start: the plan is over.</translation>
    </message>
    <message>
        <source>Piec włączony wg planu, gotowa %1.</source>
        <translation>Heater switched on as planned, ready %1.</translation>
    </message>
    <message>
        <source>Sterownik odpowiedział, ale piec się nie włączył.</source>
        <translation>The controller answered, but the heater did not switch on.</translation>
    </message>
    <message>
        <source>Polecenie wysłane, ale połączenie zerwało się, zanim piec potwierdził włączenie.</source>
        <translation>Command sent, but the connection was lost before the heater could confirm it was on.</translation>
    </message>
    <message>
        <source>Temperatura nie rośnie od startu planu: sprawdź saunę.</source>
        <translation>The temperature has not risen since the plan&apos;s start: check the sauna.</translation>
    </message>
    <message>
        <source>Plan wykonany: sauna gotowa.</source>
        <translation>Plan carried out: the sauna is ready.</translation>
    </message>
    <message>
        <source>Piec wyłączył się po starcie: skończył się czas pracy sterownika.</source>
        <translation>The heater went off after the start: the controller&apos;s work time is over.</translation>
    </message>
    <message>
        <source>Piec wyłączono po starcie (ręcznie albo z innego programu).</source>
        <translation>The heater was switched off after the start (by hand or from another program).</translation>
    </message>
    <message>
        <source>Plan usunięty.</source>
        <translation>Plan removed.</translation>
    </message>
    <message>
        <source>Piec jest wyłączony.</source>
        <translation>The heater is off.</translation>
    </message>
    <message>
        <source>Piec pozostaje włączony.</source>
        <translation>The heater stays on.</translation>
    </message>
    <message>
        <source>Piec nadal grzeje: nie udało się go wyłączyć.</source>
        <translation>The heater is still on: switching it off did not work.</translation>
    </message>
    <message>
        <source>Brak odczytu pieca: sprawdź saunę.</source>
        <translation>No reading of the heater: check the sauna.</translation>
    </message>
</context>
<context>
    <name>THeatUpView</name>
    <message>
        <source>Gotowa za ~%1 min (%2)</source>
        <translation>Ready in ~%1 min (%2)</translation>
    </message>
    <message>
        <source>Gotowa</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>Sauna gotowa</source>
        <translation>Sauna ready</translation>
    </message>
    <message>
        <source>Sauna osiągnęła zadaną temperaturę %1°C.</source>
        <translation>The sauna has reached its set temperature of %1°C.</translation>
    </message>
</context>
<context>
    <name>TLinkQualityView</name>
    <message>
        <source>%1 / %2 ms</source>
        <translation>%1 / %2 ms</translation>
    </message>
    <message>
        <source>brak</source>
        <translation>none</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
</context>
<context>
    <name>TLiveView</name>
    <message>
        <source>Brak połączenia</source>
        <translation>No connection</translation>
    </message>
    <message>
        <source>Brak połączenia od %1</source>
        <translation>No connection since %1</translation>
    </message>
</context>
<context>
    <name>TPictureButton</name>
    <message>
        <source>Wysyłanie polecenia…</source>
        <translation>Sending the command…</translation>
    </message>
</context>
<context>
    <name>TPlanDialog</name>
    <message>
        <source>Gotowa o…</source>
        <translation>Ready at…</translation>
    </message>
    <message>
        <source>Sauna gotowa o godzinie:</source>
        <translation>Sauna ready at:</translation>
    </message>
    <message>
        <source>Zaplanuj</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>Zamknij</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>jutro %1</source>
        <translation>tomorrow %1</translation>
    </message>
    <message>
        <source>Start %1 → gotowa %2</source>
        <translation>Start %1 → ready %2</translation>
    </message>
    <message>
        <source>Start teraz → gotowa %1</source>
        <translation>Start now → ready %1</translation>
    </message>
    <message>
        <source>(szacunkowo: brak poznanych nagrzań)</source>
        <translation>(rough: no heat-up learned yet)</translation>
    </message>
    <message>
        <source>Sterownik zakończy grzanie o %1.</source>
        <translation>The controller will end the heating at %1.</translation>
    </message>
    <message>
        <source>To przed gotowością!</source>
        <translation>That is before the sauna is ready!</translation>
    </message>
    <message>
        <source>Za późno: najwcześniej gotowa o %1 (%2 min po czasie).</source>
        <translation>Too late: ready at %1 at the earliest (%2 min late).</translation>
    </message>
    <message>
        <source>Czas pracy sterownika wynosi 0: sterownik nie będzie grzał.</source>
        <translation>The controller&apos;s work time is 0: it will not heat.</translation>
    </message>
    <message>
        <source>Sauna nie osiąga zadanej temperatury.</source>
        <translation>The sauna does not reach the set temperature.</translation>
    </message>
    <message>
        <source>Brak odczytów ze sterownika: nie można zaplanować.</source>
        <translation>No readings from the controller: cannot plan.</translation>
    </message>
    <message>
        <source>Zdalne uruchomienie nie zostało potwierdzone.</source>
        <translation>The remote start has not been confirmed.</translation>
    </message>
    <message>
        <source>Piec już grzeje.</source>
        <translation>The heater is already on.</translation>
    </message>
    <message>
        <source>Sterownik zakończy grzanie o %1, zanim sauna będzie gotowa.</source>
        <translation>The controller will end the heating at %1, before the sauna is ready.</translation>
    </message>
</context>
<context>
    <name>TPlanView</name>
    <message>
        <source>Możliwe przyczyny: brak połączenia ze sterownikiem, nieuzbrojony zdalny tryb czuwania sterownika albo sterownik odmówił włączenia.</source>
        <translation>Likely causes: no link to the controller, the controller&apos;s remote standby not armed, or the controller refused to switch on.</translation>
    </message>
    <message>
        <source>Start %1 → gotowa %2</source>
        <translation>Start %1 → ready %2</translation>
    </message>
    <message>
        <source>(szacunkowo)</source>
        <translation>(rough)</translation>
    </message>
    <message>
        <source>Włączanie pieca… gotowa %1</source>
        <translation>Switching the heater on… ready %1</translation>
    </message>
    <message>
        <source>Brak połączenia: ponawiam start (gotowa %1)</source>
        <translation>No link: retrying the start (ready %1)</translation>
    </message>
    <message>
        <source>Grzeje wg planu, gotowa %1</source>
        <translation>Heating as planned, ready %1</translation>
    </message>
    <message>
        <source>Plan wstrzymany: spóźni się o %1 min</source>
        <translation>Plan on hold: %1 min late</translation>
    </message>
    <message>
        <source>Plan wstrzymany: %1</source>
        <translation>Plan on hold: %1</translation>
    </message>
    <message>
        <source>Start pominięty (gotowa %1)</source>
        <translation>Start missed (ready %1)</translation>
    </message>
    <message>
        <source>Piec się nie włączył (gotowa %1)</source>
        <translation>The heater did not turn on (ready %1)</translation>
    </message>
    <message>
        <source>Brak planu</source>
        <translation>No plan</translation>
    </message>
    <message>
        <source>Zdalne uruchomienie pieca wymaga jego własnego zabezpieczenia.</source>
        <translation>Starting the heater remotely needs its own safety arrangement.</translation>
    </message>
    <message>
        <source>Piec może zostać włączony tylko wtedy, gdy sterownik ma uzbrojony zdalny tryb czuwania albo wyłącznik drzwiowy; na piecu nie może nic leżeć. Odpowiedzialność za bezpieczne zdalne uruchomienie spoczywa na użytkowniku. Potwierdzasz?</source>
        <translation>The heater may be switched on only when the controller has its remote standby armed or a door switch; nothing may lie on the heater. A safe remote start is the user&apos;s responsibility. Do you confirm?</translation>
    </message>
    <message>
        <source>Potwierdzam</source>
        <translation>I confirm</translation>
    </message>
    <message>
        <source>Nie planuj</source>
        <translation>Do not plan</translation>
    </message>
    <message>
        <source>Za późno na godzinę %1.</source>
        <translation>Too late for %1.</translation>
    </message>
    <message>
        <source>Sauna może być gotowa najwcześniej o %1. Włączyć piec teraz?</source>
        <translation>The sauna can be ready at %1 at the earliest. Switch the heater on now?</translation>
    </message>
    <message>
        <source>Plan odrzucony.</source>
        <translation>Plan refused.</translation>
    </message>
    <message>
        <source>Włącz teraz</source>
        <translation>Start now</translation>
    </message>
    <message>
        <source>Nie włączaj</source>
        <translation>Do not start</translation>
    </message>
    <message>
        <source>Nie można włączyć pieca teraz.</source>
        <translation>The heater cannot be switched on now.</translation>
    </message>
    <message>
        <source>Plan usunięty. Wyłączyć piec?</source>
        <translation>Plan removed. Switch the heater off?</translation>
    </message>
    <message>
        <source>Piec został włączony przez plan.</source>
        <translation>The plan switched the heater on.</translation>
    </message>
    <message>
        <source>Wyłącz piec</source>
        <translation>Switch off</translation>
    </message>
    <message>
        <source>Zostaw włączony</source>
        <translation>Leave it on</translation>
    </message>
    <message>
        <source>Brak połączenia ze sterownikiem: piec nie został wyłączony.</source>
        <translation>No link to the controller: the heater was not switched off.</translation>
    </message>
    <message>
        <source>Sterownik jest zajęty: piec nie został wyłączony, spróbuj przyciskiem pieca.</source>
        <translation>The controller is busy: the heater was not switched off; use the heater button.</translation>
    </message>
    <message>
        <source>Sauna grzeje się</source>
        <translation>Sauna heating</translation>
    </message>
    <message>
        <source>Sauna grzeje się, gotowa o %1</source>
        <translation>Sauna heating, ready at %1</translation>
    </message>
    <message>
        <source>Plan się spóźni o %1 min.</source>
        <translation>The plan will be %1 min late.</translation>
    </message>
    <message>
        <source>Sauna nie zdąży na %1. Włączyć piec teraz?</source>
        <translation>The sauna will not be ready by %1. Switch the heater on now?</translation>
    </message>
    <message>
        <source>Start sauny pominięty</source>
        <translation>Sauna start missed</translation>
    </message>
    <message>
        <source>Włączyć piec teraz?</source>
        <translation>Switch the heater on now?</translation>
    </message>
    <message>
        <source>Plan (gotowa %1) nie został uruchomiony: program nie działał w chwili startu.</source>
        <translation>The plan (ready %1) was not started: the program was not running at its start time.</translation>
    </message>
    <message>
        <source>Piec był już włączony w chwili startu: plan zakończony, nic nie wysłano.</source>
        <translation>The heater was already on at the start: the plan has ended, nothing was sent.</translation>
    </message>
    <message>
        <source>Piec włączono ręcznie: plan zakończony.</source>
        <translation>The heater was switched on by hand: the plan has ended.</translation>
    </message>
    <message>
        <source>Piec nie włączył się mimo polecenia.</source>
        <translation>The heater did not turn on despite the command.</translation>
    </message>
    <message>
        <source>Polecenie wysłano, ale połączenie zerwało się, zanim piec potwierdził włączenie.</source>
        <translation>The command was sent, but the link was lost before the heater could be seen on.</translation>
    </message>
    <message>
        <source>Piec nie włączył się</source>
        <translation>Heater did not turn on</translation>
    </message>
    <message>
        <source>Temperatura nie wzrosła o %1°C w ciągu %2 min od startu: piec może nie grzać.</source>
        <translation>The temperature has not risen by %1°C within %2 min of the start: the heater may not be heating.</translation>
    </message>
    <message>
        <source>Sauna nie grzeje się</source>
        <translation>Sauna not heating</translation>
    </message>
    <message>
        <source>Plik planu nagrzewania jest uszkodzony i został pominięty.</source>
        <translation>The heat-up plan file is damaged and was ignored.</translation>
    </message>
    <message>
        <source>Żaden plan nie został wczytany; zaplanuj nagrzewanie ponownie. Plik: %1</source>
        <translation>No plan was loaded; plan the heat-up again. File: %1</translation>
    </message>
    <message>
        <source>Plan anulowany: czekam na odczyt pieca…</source>
        <translation>Plan cancelled: waiting for the heater&apos;s reading…</translation>
    </message>
    <message>
        <source>Sauna nie nagrzeje się w czasie pracy ustawionym w sterowniku. Zaplanować mimo to?</source>
        <translation>The sauna will not heat up within the work time set on the controller. Plan anyway?</translation>
    </message>
    <message>
        <source>Zaplanuj mimo to</source>
        <translation>Plan anyway</translation>
    </message>
    <message>
        <source>Polecenie włączenia pieca zostało wysłane; odpowiedź sterownika jeszcze nie nadeszła. Wybór zostanie wykonany, gdy piec odpowie.</source>
        <translation>The command to switch the heater on has been sent; the controller has not answered yet. Your choice is carried out once the heater answers.</translation>
    </message>
    <message>
        <source>Piec jest wyłączony.</source>
        <translation>The heater is off.</translation>
    </message>
    <message>
        <source>Start planu (gotowa %1) pominięty: %2, nic nie zostało wysłane.</source>
        <translation>The plan&apos;s start (ready %1) was missed: %2; nothing was sent.</translation>
    </message>
    <message>
        <source>Plan (gotowa %1) wstrzymany: zdalne uruchomienie pieca nie zostało potwierdzone.</source>
        <translation>The plan (ready %1) is on hold: the remote start of the heater has not been confirmed.</translation>
    </message>
    <message>
        <source>Piec nie zostanie włączony. Anuluj plan i zaplanuj go ponownie.</source>
        <translation>The heater will not be switched on. Cancel the plan and plan it again.</translation>
    </message>
    <message>
        <source>Piec wyłączył się: skończył się czas pracy ustawiony w sterowniku. Plan zakończony.</source>
        <translation>The heater went off: the work time set on the controller is over. The plan has ended.</translation>
    </message>
    <message>
        <source>Piec wyłączył się przed końcem czasu pracy, zapewne ręcznie (na panelu sterownika albo w innym programie). Plan zakończony.</source>
        <translation>The heater went off before its work time was over, most likely by hand (at the controller&apos;s panel or from another program). The plan has ended.</translation>
    </message>
    <message>
        <source>Piec wyłączony</source>
        <translation>Heater off</translation>
    </message>
    <message>
        <source>brak połączenia ze sterownikiem</source>
        <translation>no link to the controller</translation>
    </message>
    <message>
        <source>sterownik nie podał stanu pieca</source>
        <translation>the controller did not report the heater&apos;s state</translation>
    </message>
    <message>
        <source>zegar komputera przestawił się poza czas startu</source>
        <translation>the computer&apos;s clock jumped past the start time</translation>
    </message>
    <message>
        <source>ta kopia programu nie ma już blokady folderu danych planu</source>
        <translation>this copy of the program no longer holds the lock of the plan&apos;s data folder</translation>
    </message>
    <message>
        <source>Plan usunięty. Piec jest wyłączony.</source>
        <translation>Plan removed. The heater is off.</translation>
    </message>
    <message>
        <source>Plan usunięty. Piec jest włączony i zostaje włączony.</source>
        <translation>Plan removed. The heater is on and stays on.</translation>
    </message>
    <message>
        <source>Plan usunięty. Piec został wyłączony.</source>
        <translation>Plan removed. The heater has been switched off.</translation>
    </message>
    <message>
        <source>Plan usunięty, ale piec nadal jest włączony: wyłącz go przyciskiem pieca.</source>
        <translation>Plan removed, but the heater is still on: switch it off with the heater button.</translation>
    </message>
    <message>
        <source>Plan usunięty. Brak odczytu pieca: nie wiadomo, czy jest włączony. Sprawdź saunę.</source>
        <translation>Plan removed. No reading of the heater: it is not known whether it is on. Check the sauna.</translation>
    </message>
</context>
<context>
    <name>TSetPointPage</name>
    <message>
        <source>Brak połączenia</source>
        <translation>No connection</translation>
    </message>
    <message>
        <source>Odczyt…</source>
        <translation>Reading…</translation>
    </message>
    <message>
        <source>Sterownik nie odpowiada – otwórz edytor ponownie</source>
        <translation>The controller does not answer – open the editor again</translation>
    </message>
    <message>
        <source>Sterownik nie wczytał nastawy – otwórz edytor ponownie</source>
        <translation>The controller did not load the set point – open the editor again</translation>
    </message>
    <message>
        <source>Zbyt wiele poleceń naraz – nastawa nie została zapisana</source>
        <translation>Too many commands at once – the set point was not stored</translation>
    </message>
</context>
<context>
    <name>TSingleInstance</name>
    <message>
        <source>Inna kopia programu działa, ale nie odpowiada (%1).</source>
        <translation>Another copy of the program is running but does not answer (%1).</translation>
    </message>
    <message>
        <source>Inna kopia programu działa, ale nie przyjęła prośby o okno (%1).</source>
        <translation>Another copy of the program is running but did not take the request for its window (%1).</translation>
    </message>
    <message>
        <source>Nie można zająć nazwy %1 (%2); program działa bez ochrony przed drugą kopią.</source>
        <translation>Cannot take the name %1 (%2); the program runs without protection against a second copy.</translation>
    </message>
    <message>
        <source>Nie można założyć blokady %1; program działa bez ochrony przed drugą kopią uruchomioną z innym folderem uruchomieniowym.</source>
        <translation>Cannot create the lock %1; the program runs without protection against a second copy started with another runtime folder.</translation>
    </message>
    <message>
        <source>Inna kopia programu (proces %1) już działa z folderem danych %2, ale nie można jej poprosić o okno: uruchomiono ją z innym folderem uruchomieniowym, np. w innej sesji. Ta kopia się nie uruchomi, aby dwie kopie nie wykonywały jednego planu nagrzewania.</source>
        <translation>Another copy of the program (process %1) already runs with the data folder %2, but it cannot be asked for its window: it was started with another runtime folder, for example in another session. This copy will not start, so that two copies never carry out one heat-up plan.</translation>
    </message>
</context>
<context>
    <name>TTempCurve</name>
    <message>
        <source>Temperatura</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Zadana</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Prognoza</source>
        <translation>Forecast</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>Krzywa nagrzewania pojawi się po włączeniu grzałki.</source>
        <translation>The heat-up curve appears once the heater is switched on.</translation>
    </message>
</context>
<context>
    <name>TTepoDemo</name>
    <message>
        <source>%1 – pokaz na symulatorze</source>
        <translation>%1 – demo on the simulator</translation>
    </message>
    <message>
        <source>POKAZ: symulowana sauna</source>
        <translation>DEMO: simulated sauna</translation>
    </message>
</context>
<context>
    <name>TMainWindow</name>
    <message>
        <source>Tepo Sauna 1.0</source>
        <translation>Tepo Sauna 1.0</translation>
    </message>
    <message>
        <source>Sterowanie sauną</source>
        <translation>Sauna control</translation>
    </message>
    <message>
        <source>Typ sterownika:</source>
        <translation>Controller type:</translation>
    </message>
    <message>
        <source>Wersja programu:</source>
        <translation>Firmware version:</translation>
    </message>
    <message>
        <source>Zmiana typu grzania sauny.</source>
        <translation>Change the sauna&apos;s heating type.</translation>
    </message>
    <message>
        <source>Wybór typu grzania.</source>
        <translation>Heating type.</translation>
    </message>
    <message>
        <source>Sterowanie aromatem</source>
        <translation>Aroma control</translation>
    </message>
    <message>
        <source>Aroma</source>
        <translation>Aroma</translation>
    </message>
    <message>
        <source>Sterowanie wentylacją</source>
        <translation>Ventilation control</translation>
    </message>
    <message>
        <source>Vent</source>
        <translation>Vent</translation>
    </message>
    <message>
        <source>Sterowanie oświetleniem 2</source>
        <translation>Light 2 control</translation>
    </message>
    <message>
        <source>Light 2</source>
        <translation>Light 2</translation>
    </message>
    <message>
        <source>Sterowanie oświetleniem 1</source>
        <translation>Light 1 control</translation>
    </message>
    <message>
        <source>Light 1</source>
        <translation>Light 1</translation>
    </message>
    <message>
        <source>Ustawianie temperatury</source>
        <translation>Set temperature</translation>
    </message>
    <message>
        <source>Zwiększanie wartości o 1C</source>
        <translation>Raise the value by 1C</translation>
    </message>
    <message>
        <source>Zmniejszanie wartości o 1C</source>
        <translation>Lower the value by 1C</translation>
    </message>
    <message>
        <source>Zapisz zmainy do sterownika.</source>
        <translation>Save the changes to the controller.</translation>
    </message>
    <message>
        <source>Zapisz</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Ustawianie czasu pracy</source>
        <translation>Set work time</translation>
    </message>
    <message>
        <source>Zwiększanie czasu pracy</source>
        <translation>Lengthen the work time</translation>
    </message>
    <message>
        <source>Zmniejszanie czasu pracy</source>
        <translation>Shorten the work time</translation>
    </message>
    <message>
        <source>Ustawienia sauny</source>
        <translation>Sauna settings</translation>
    </message>
    <message>
        <source>Ustawienia programu</source>
        <translation>Program settings</translation>
    </message>
    <message>
        <source>Adres IP</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>Numer portu</source>
        <translation>Port number</translation>
    </message>
    <message>
        <source>IP  Stałe</source>
        <translation>Fixed IP</translation>
    </message>
    <message>
        <source>IP Wyszukaj automatycznie</source>
        <translation>Find IP automatically</translation>
    </message>
    <message>
        <source>Połącz automatycznie</source>
        <translation>Connect automatically</translation>
    </message>
    <message>
        <source>Start Q250</source>
        <translation>Start Q250</translation>
    </message>
    <message>
        <source>SERWER START</source>
        <translation>SERVER START</translation>
    </message>
    <message>
        <source>TepoSauna Ver.: 1.00</source>
        <translation>TepoSauna Ver. 1.00</translation>
    </message>
    <message>
        <source>Ustawianie parametrów sauny</source>
        <translation>Sauna parameters</translation>
    </message>
    <message>
        <source>Ustawianie parametrów programu</source>
        <translation>Program settings</translation>
    </message>
    <message>
        <source>Tepo Sauna %1.%2</source>
        <translation>Tepo Sauna %1.%2</translation>
    </message>
    <message>
        <source>TepoSauna Ver.: %1.%2</source>
        <translation>TepoSauna Ver. %1.%2</translation>
    </message>
    <message>
        <source>Czas odpowiedzi, mediana / maks. (1 min):</source>
        <translation>Reply time, median / worst (1 min):</translation>
    </message>
    <message>
        <source>Przekroczenia czasu / ponowne połączenia (10 min):</source>
        <translation>Time-outs / reconnects (10 min):</translation>
    </message>
    <message>
        <source>Od ostatniej dobrej odpowiedzi:</source>
        <translation>Since the last good reply:</translation>
    </message>
    <message>
        <source>Gotowa o…</source>
        <translation>Ready at…</translation>
    </message>
    <message>
        <source>Zaplanuj nagrzanie sauny na wybraną godzinę.</source>
        <translation>Plan the sauna to be ready at a chosen time.</translation>
    </message>
    <message>
        <source>Anuluj</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Usuń plan nagrzania.</source>
        <translation>Remove the heat-up plan.</translation>
    </message>
    <message>
        <source>Czas pracy</source>
        <translation>Work time</translation>
    </message>
    <message>
        <source>Ustawiony czas pracy</source>
        <translation>Set work time</translation>
    </message>
    <message>
        <source>Brak odczytów: sterownik jeszcze nie odpowiedział. Sprawdź jego adres na stronie połączenia.</source>
        <translation>No readings: the controller has not answered yet. Check its address on the connection page.</translation>
    </message>
    <message>
        <source>Strona połączenia</source>
        <translation>Connection page</translation>
    </message>
    <message>
        <source>Otwiera stronę połączenia, tę samą co koło zębate na dole.</source>
        <translation>Opens the connection page, as the gear at the bottom does.</translation>
    </message>
    <message>
        <source>Aromat</source>
        <translation>Aroma</translation>
    </message>
    <message>
        <source>Wentylacja</source>
        <translation>Ventilation</translation>
    </message>
    <message>
        <source>Oświetlenie 2</source>
        <translation>Light 2</translation>
    </message>
    <message>
        <source>Oświetlenie 1</source>
        <translation>Light 1</translation>
    </message>
    <message>
        <source>Piec</source>
        <translation>Heater</translation>
    </message>
</context>
<context>
    <name>TWindowAccessibility</name>
    <message>
        <source>Oświetlenie 1</source>
        <translation>Light 1</translation>
    </message>
    <message>
        <source>Oświetlenie 2</source>
        <translation>Light 2</translation>
    </message>
    <message>
        <source>Wentylacja</source>
        <translation>Ventilation</translation>
    </message>
    <message>
        <source>Aromat</source>
        <translation>Aroma</translation>
    </message>
    <message>
        <source>Piec</source>
        <translation>Heater</translation>
    </message>
    <message>
        <source>Sterowanie sauną</source>
        <translation>Sauna control</translation>
    </message>
    <message>
        <source>Ustawianie temperatury</source>
        <translation>Set temperature</translation>
    </message>
    <message>
        <source>Ustawianie czasu pracy</source>
        <translation>Set work time</translation>
    </message>
    <message>
        <source>Ustawienia sauny</source>
        <translation>Sauna settings</translation>
    </message>
    <message>
        <source>Ustawienia programu</source>
        <translation>Program settings</translation>
    </message>
    <message>
        <source>Zwiększ temperaturę</source>
        <translation>Raise the temperature</translation>
    </message>
    <message>
        <source>Zmniejsz temperaturę</source>
        <translation>Lower the temperature</translation>
    </message>
    <message>
        <source>Zapisz</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Temperatura zadana</source>
        <translation>Set temperature</translation>
    </message>
    <message>
        <source>Wydłuż czas pracy</source>
        <translation>Lengthen the work time</translation>
    </message>
    <message>
        <source>Skróć czas pracy</source>
        <translation>Shorten the work time</translation>
    </message>
    <message>
        <source>Czas pracy</source>
        <translation>Work time</translation>
    </message>
    <message>
        <source>Adres IP</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>Numer portu</source>
        <translation>Port number</translation>
    </message>
    <message>
        <source>Przebieg temperatury</source>
        <translation>Temperature curve</translation>
    </message>
    <message>
        <source>Połączenie: zatrzymane</source>
        <translation>Connection: stopped</translation>
    </message>
    <message>
        <source>Połączenie: nawiązywanie</source>
        <translation>Connection: connecting</translation>
    </message>
    <message>
        <source>Połączenie: działa</source>
        <translation>Connection: working</translation>
    </message>
    <message>
        <source>Połączenie: błąd</source>
        <translation>Connection: failing</translation>
    </message>
    <message>
        <source>Gotowość: brak oszacowania</source>
        <translation>Ready: no estimate</translation>
    </message>
    <message>
        <source>Gotowość: %1</source>
        <translation>Ready: %1</translation>
    </message>
    <message>
        <source>Typ grzania</source>
        <translation>Heating type</translation>
    </message>
    <message>
        <source>Typ grzania: %1</source>
        <translation>Heating type: %1</translation>
    </message>
    <message>
        <source>%1: brak odczytu</source>
        <translation>%1: not read yet</translation>
    </message>
    <message>
        <source>Temperatura</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Ustawiony czas pracy</source>
        <translation>Set work time</translation>
    </message>
    <message>
        <source>%1 z %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>Typ sterownika</source>
        <translation>Controller type</translation>
    </message>
    <message>
        <source>Wersja programu</source>
        <translation>Firmware version</translation>
    </message>
</context>
<context>
    <name>TepoSauna</name>
    <message>
        <source>Nie można utworzyć folderu na ustawienia pokazu: </source>
        <translation>Cannot create a folder for the demo&apos;s settings: </translation>
    </message>
    <message>
        <source>Symulator sterownika %1 nie jest zainstalowany obok programu.</source>
        <translation>The controller simulator %1 is not installed beside the program.</translation>
    </message>
    <message>
        <source>Symulator sterownika %1 nie uruchomił się.</source>
        <translation>The controller simulator %1 did not start.</translation>
    </message>
    <message>
        <source>Nie można zapisać ustawień pokazu: </source>
        <translation>Cannot write the demo&apos;s settings: </translation>
    </message>
    <message>
        <source>Zdalne sterowanie sterownikiem sauny w sieci lokalnej (Modbus TCP).
Ustawienia połączenia są w pliku TepoSauna_Config.xml, w folderze
konfiguracji użytkownika albo obok kopii programu w folderze z prawem zapisu.</source>
        <translation>Remote control of a sauna controller over the local network (Modbus TCP).
The connection settings are kept in TepoSauna_Config.xml, in the user&apos;s
configuration folder, or beside a copy of the program in a writable folder.</translation>
    </message>
    <message>
        <source>Język okna: pl (polski) albo en (angielski).</source>
        <translation>Language of the window: pl (Polish) or en (English).</translation>
    </message>
    <message>
        <source>Nieznany język &quot;%1&quot;: do wyboru pl albo en.</source>
        <translation>Unknown language &quot;%1&quot;: choose pl or en.</translation>
    </message>
    <message>
        <source>Nie można zapisać dziennika symulatora: </source>
        <translation>Cannot write the simulator&apos;s log: </translation>
    </message>
    <message>
        <source>Może port %1 jest zajęty?</source>
        <translation>Is port %1 taken?</translation>
    </message>
    <message>
        <source>Wypróbuj program bez sauny: uruchamia dołączony symulator sterownika na 127.0.0.1 i pokazuje go. Pokaz trzyma swoje ustawienia w folderze tymczasowym (albo w folderze --demo-dir) i nigdy nie zmienia Twoich.</source>
        <translation>Try the app without a sauna: start the bundled controller simulator on 127.0.0.1 and show it. The demo keeps its settings in a temporary folder (or in the --demo-dir folder) and never touches yours.</translation>
    </message>
    <message>
        <source>Z --demo: folder na ustawienia pokazu i historię nagrzewania symulowanej sauny, zachowywany między uruchomieniami.</source>
        <translation>With --demo: a folder for the demo&apos;s settings and the simulated sauna&apos;s heat-up history, kept between runs.</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>dir</translation>
    </message>
    <message>
        <source>Z --demo: port symulatora na 127.0.0.1 (domyślnie 0: wybiera system).</source>
        <translation>With --demo: the simulator&apos;s port on 127.0.0.1 (default 0: the system picks one).</translation>
    </message>
    <message>
        <source>Z --demo: dziennik symulatora do tego pliku zamiast na standardowe wyjście.</source>
        <translation>With --demo: the simulator&apos;s log goes to this file instead of standard output.</translation>
    </message>
    <message>
        <source>plik</source>
        <translation>file</translation>
    </message>
    <message>
        <source>Port symulatora &quot;%1&quot;: do wyboru liczba od 0 do 65535.</source>
        <translation>Simulator port &quot;%1&quot;: choose a number from 0 to 65535.</translation>
    </message>
    <message>
        <source>Z --demo: dalsze opcje symulatora, np. &quot;--close-after-reply --delay-ms 300&quot; (zob. TepoSaunaSim --help).</source>
        <translation>With --demo: further options for the simulator, e.g. &quot;--close-after-reply --delay-ms 300&quot; (see TepoSaunaSim --help).</translation>
    </message>
    <message>
        <source>opcje</source>
        <translation>options</translation>
    </message>
    <message>
        <source>Opcje --demo-dir, --demo-port, --demo-log i --demo-sim-args działają tylko z --demo.</source>
        <translation>The options --demo-dir, --demo-port, --demo-log and --demo-sim-args work only with --demo.</translation>
    </message>
    <message>
        <source>TepoSauna już działa: jego okno wysunięto na wierzch.</source>
        <translation>TepoSauna is already running: its window was brought to the front.</translation>
    </message>
    <message>
        <source>Działaj bez okna (np. na domowym serwerze): odpytuje sterownik, śledzi nagrzewanie i wykonuje zaplanowany start; zob. --headless --help.</source>
        <translation>Run without a window (on a home server, say): polls the controller, follows the heat-up and carries out a planned start; see --headless --help.</translation>
    </message>
</context>
<context>
    <name>TepoSaunaHeadless</name>
    <message>
        <source>Opcja --%1: do wyboru liczba od %2 do %3.</source>
        <translation>Option --%1: a number from %2 to %3.</translation>
    </message>
    <message>
        <source>TepoSauna bez okna: odpytuje sterownik sauny, śledzi nagrzewanie i wykonuje zaplanowany start z tymi samymi zasadami bezpieczeństwa co okno, a co robi, wypisuje na standardowe wyjście. Czyta te same pliki ustawień, historii nagrzewania i planu co okno; plan zrobiony w oknie trwa tu dalej i odwrotnie. Kończy się na SIGTERM albo Ctrl+C, zapisując ustawienia.</source>
        <translation>TepoSauna without a window: polls the sauna controller, follows the heat-up and carries out a planned start with the same safety rules as the window, and writes what it does to standard output. It reads the same settings, heat-up history and plan files as the window; a plan made in the window carries on here and back. It ends on SIGTERM or Ctrl+C, saving the settings.</translation>
    </message>
    <message>
        <source>Bez okna (ten program działa zawsze bez okna).</source>
        <translation>Without a window (this program always runs without one).</translation>
    </message>
    <message>
        <source>Zaplanuj saunę gotową o tej godzinie (najbliższej: dziś albo jutro), gdy tylko odczyty ze sterownika będą pełne. Wymaga potwierdzenia --confirm-safety, chyba że potwierdzono je wcześniej w oknie.</source>
        <translation>Plan the sauna ready at this time (the next one: today or tomorrow) as soon as the controller&apos;s readings are whole. Needs --confirm-safety unless it was confirmed before in the window.</translation>
    </message>
    <message>
        <source>Potwierdzam: sterownik ma uzbrojony zdalny tryb czuwania albo wyłącznik drzwiowy, na piecu nic nie leży, a odpowiedzialność za bezpieczne zdalne uruchomienie pieca spoczywa na mnie. Zapamiętywane jak w oknie.</source>
        <translation>I confirm: the controller has its remote standby armed or a door switch, nothing lies on the heater, and I am responsible for starting the heater remotely in safety. Remembered as in the window.</translation>
    </message>
    <message>
        <source>Godzina planu &quot;%1&quot;: podaj ją jako GG:MM, np. 19:30.</source>
        <translation>Plan time &quot;%1&quot;: give it as HH:MM, e.g. 19:30.</translation>
    </message>
    <message>
        <source>TepoSauna już działa na tych danych: ta kopia się kończy.</source>
        <translation>TepoSauna is already running on this data: this copy ends.</translation>
    </message>
    <message>
        <source>TepoSauna bez okna %1%2: ustawienia %3, historia nagrzewania %4, plan %5.</source>
        <translation>TepoSauna without a window %1%2: settings %3, heat-up history %4, plan %5.</translation>
    </message>
    <message>
        <source>(pokaz na symulatorze)</source>
        <translation>(demo on the simulator)</translation>
    </message>
    <message>
        <source>Nie można odczytać pliku ustawień: używam ustawień domyślnych.</source>
        <translation>The settings file cannot be read: using the default settings.</translation>
    </message>
    <message>
        <source>Plik planu nagrzewania jest uszkodzony i został pominięty.</source>
        <translation>The heat-up plan file is damaged and was skipped.</translation>
    </message>
    <message>
        <source>Zdalne uruchomienie pieca wymaga jego własnego zabezpieczenia: potwierdź to opcją --confirm-safety (zob. --help). Nic nie zostało zaplanowane.</source>
        <translation>Starting the heater remotely needs its own safety provisions: confirm them with --confirm-safety (see --help). Nothing was planned.</translation>
    </message>
    <message>
        <source>Plan na %1 powstanie, gdy odczyty ze sterownika będą pełne.</source>
        <translation>The plan for %1 will be made once the controller&apos;s readings are whole.</translation>
    </message>
    <message>
        <source>Sygnał zakończenia: zapisuję i kończę.</source>
        <translation>Termination signal: saving and ending.</translation>
    </message>
    <message>
        <source>Ustawienia zapisane; koniec.</source>
        <translation>Settings saved; ending.</translation>
    </message>
    <message>
        <source>GG:MM</source>
        <translation>HH:MM</translation>
    </message>
</context>
</TS>
