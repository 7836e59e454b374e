<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>DebugPage</name>
    <message>
        <source>There is no log file: tracing is off.

To turn it on, create an empty file &quot;trace.txt&quot; in the folder &quot;log&quot; of
%1
The program writes to it from then on: repeat what went wrong, then open the log file.</source>
        <translation>No hay archivo de registro: el registro está desactivado.

Para activarlo, cree un archivo vacío &quot;trace.txt&quot; en la carpeta &quot;log&quot; de
%1
A partir de ese momento el programa escribirá en él: repita lo que falló y abra el archivo de registro.</translation>
    </message>
</context>
<context>
    <name>LocationDialog</name>
    <message>
        <source>This is not a web address the program can use: enter one that begins with http:// or https://, or only the site&apos;s name or IP address.</source>
        <translation>El programa no puede usar esta dirección web: introduzca una que empiece por http:// o https://, o solo el nombre o la dirección IP del sitio.</translation>
    </message>
    <message>
        <source>The site&apos;s address cannot name a port: enter it without &quot;:%1&quot;.</source>
        <translation>La dirección del sitio no puede indicar un puerto: introdúzcala sin &quot;:%1&quot;.</translation>
    </message>
    <message>
        <source>Enter only the site&apos;s address and path, without a user name or query.</source>
        <translation>Introduzca solo la dirección y la ruta del sitio, sin nombre de usuario ni consulta.</translation>
    </message>
</context>
<context>
    <name>RangeCheck</name>
    <message>
        <source>Please enter an integer between %1 and %2.</source>
        <translation>Introduzca un número entero entre %1 y %2.</translation>
    </message>
</context>
<context>
    <name>StandardButtons</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>WizardButtons</name>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; &amp;Atrás</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>&amp;Next &gt;</source>
        <translation>&amp;Siguiente &gt;</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <source>&amp;Finish</source>
        <translation>&amp;Finalizar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ay&amp;uda</translation>
    </message>
</context>
<context>
    <name>qv::CMyPropertyPage1</name>
    <message>
        <source>English</source>
        <translation>Inglés</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Español</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>Chino</translation>
    </message>
    <message>
        <source>Use Special Site</source>
        <translation>Usar un sitio especial</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Sitio</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ubicación</translation>
    </message>
    <message>
        <source>User ID</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Run this program when your computer starts.</source>
        <translation>Iniciar este programa al encender el equipo.</translation>
    </message>
    <message>
        <source>Ask for the password whenever you make a call.</source>
        <translation>Pedir la contraseña cada vez que llame.</translation>
    </message>
    <message>
        <source>Ask for User ID/Password when you launch this application.</source>
        <translation>Pedir el usuario y la contraseña al iniciar esta aplicación.</translation>
    </message>
    <message>
        <source>Remove icon from the taskbar when minimized. </source>
        <translation>Quitar el icono de la barra de tareas al minimizar.</translation>
    </message>
    <message>
        <source>Always put this program on top.</source>
        <translation>Mantener siempre este programa en primer plano.</translation>
    </message>
    <message>
        <source>Always show the length of the last call.</source>
        <translation>Mostrar siempre la duración de la última llamada.</translation>
    </message>
    <message>
        <source>Select language</source>
        <translation>Seleccionar idioma</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>More...</source>
        <translation>Más...</translation>
    </message>
    <message>
        <source>More languages...</source>
        <translation>Más idiomas...</translation>
    </message>
    <message>
        <source>Auto Update during launch this application</source>
        <translation>Actualización automática al iniciar esta aplicación</translation>
    </message>
    <message>
        <source>Disable auto update.</source>
        <translation>Desactivar la actualización automática.</translation>
    </message>
    <message>
        <source>Check the newest version but do not update.</source>
        <translation>Buscar la versión más reciente, pero sin actualizar.</translation>
    </message>
    <message>
        <source>Ask the user when the newest version is available.</source>
        <translation>Preguntar cuando haya una versión más reciente.</translation>
    </message>
    <message>
        <source>Update always when the newest version is available.</source>
        <translation>Actualizar siempre que haya una versión más reciente.</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Actualizar</translation>
    </message>
</context>
<context>
    <name>qv::CMyPropertyPage2</name>
    <message>
        <source>Sound Playback</source>
        <translation>Reproducción de sonido</translation>
    </message>
    <message>
        <source>Sound Recording</source>
        <translation>Grabación de sonido</translation>
    </message>
    <message>
        <source>Audio Tuning Wizard</source>
        <translation>Asistente de ajuste de audio</translation>
    </message>
    <message>
        <source>Do not play ending after the call.</source>
        <translation>No reproducir el sonido final después de la llamada.</translation>
    </message>
    <message>
        <source>Adjust automatically based on bandwidth setting (recommended)</source>
        <translation>Ajustar automáticamente según el ancho de banda (recomendado)</translation>
    </message>
    <message>
        <source>Bandwidth</source>
        <translation>Ancho de banda</translation>
    </message>
    <message>
        <source>14400 bps modem</source>
        <translation>Módem de 14400 bps</translation>
    </message>
    <message>
        <source>28800 bps or faster modem</source>
        <translation>Módem de 28800 bps o más rápido</translation>
    </message>
    <message>
        <source>Cable, xDSL or ISDN</source>
        <translation>Cable, xDSL o RDSI</translation>
    </message>
    <message>
        <source>Local Area Network</source>
        <translation>Red de área local</translation>
    </message>
    <message>
        <source>Faster Audio</source>
        <translation>Audio más rápido</translation>
    </message>
    <message>
        <source>Quality Audio</source>
        <translation>Audio de calidad</translation>
    </message>
    <message>
        <source>Audio quality</source>
        <translation>Calidad de audio</translation>
    </message>
    <message>
        <source>From Faster Audio to Quality Audio</source>
        <translation>De audio más rápido a audio de calidad</translation>
    </message>
    <message>
        <source>Multiple frames per Packet:</source>
        <translation>Tramas por paquete:</translation>
    </message>
    <message>
        <source>Better sound quality for broadband user</source>
        <translation>Mejor calidad de sonido para banda ancha</translation>
    </message>
    <message>
        <source>Use dynamic audio quality adjustment</source>
        <translation>Ajustar la calidad de audio dinámicamente</translation>
    </message>
    <message>
        <source>Silence Suppression</source>
        <translation>Supresión de silencios</translation>
    </message>
    <message>
        <source>Echo Suppression</source>
        <translation>Supresión de eco</translation>
    </message>
    <message>
        <source>The audio tuning wizard is not available in this version yet.</source>
        <translation>El asistente de ajuste de audio aún no está disponible en esta versión.</translation>
    </message>
</context>
<context>
    <name>qv::CMyPropertyPage3</name>
    <message>
        <source>Network Type</source>
        <translation>Tipo de red</translation>
    </message>
    <message>
        <source>I am not behind a firewall or NAT</source>
        <translation>No estoy detrás de un cortafuegos ni de un NAT</translation>
    </message>
    <message>
        <source>I am behind NAT</source>
        <translation>Estoy detrás de un NAT</translation>
    </message>
    <message>
        <source>I am behind Symmetric NAT</source>
        <translation>Estoy detrás de un NAT simétrico</translation>
    </message>
    <message>
        <source>I am behind a firewall</source>
        <translation>Estoy detrás de un cortafuegos</translation>
    </message>
    <message>
        <source>I am behind a strict firewall</source>
        <translation>Estoy detrás de un cortafuegos estricto</translation>
    </message>
    <message>
        <source>I am behind a very strict firewall</source>
        <translation>Estoy detrás de un cortafuegos muy estricto</translation>
    </message>
    <message>
        <source>Network Detect Wizard</source>
        <translation>Asistente de detección de red</translation>
    </message>
    <message>
        <source>Detect network type  when you launch this application.</source>
        <translation>Detectar el tipo de red al iniciar esta aplicación.</translation>
    </message>
    <message>
        <source>Default real-time voice data transport port</source>
        <translation>Puerto predeterminado para la voz en tiempo real</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Elegir</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>Voice data port</source>
        <translation>Puerto de datos de voz</translation>
    </message>
    <message>
        <source>Select a random port</source>
        <translation>Elegir un puerto al azar</translation>
    </message>
    <message>
        <source>Default port</source>
        <translation>Puerto predeterminado</translation>
    </message>
    <message>
        <source>(should be greater than 1024)</source>
        <translation>(debe ser mayor que 1024)</translation>
    </message>
    <message>
        <source>Proxy</source>
        <translation>Proxy</translation>
    </message>
    <message>
        <source>I&apos;ll use a proxy server</source>
        <translation>Usar un servidor proxy</translation>
    </message>
    <message>
        <source>I&apos;ll use quorvin socks proxy server</source>
        <translation>Usar el servidor proxy SOCKS de quorvin</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>SOCKS v4</source>
        <translation>SOCKS v4</translation>
    </message>
    <message>
        <source>SOCKS v5</source>
        <translation>SOCKS v5</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Servidor</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Puerto</translation>
    </message>
    <message>
        <source>User ID</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Proxy type</source>
        <translation>Tipo de proxy</translation>
    </message>
    <message>
        <source>Proxy server</source>
        <translation>Servidor proxy</translation>
    </message>
    <message>
        <source>Proxy port</source>
        <translation>Puerto del proxy</translation>
    </message>
    <message>
        <source>Proxy user ID</source>
        <translation>Usuario del proxy</translation>
    </message>
    <message>
        <source>Proxy password</source>
        <translation>Contraseña del proxy</translation>
    </message>
    <message>
        <source>The network setup wizard is not available in this version yet.</source>
        <translation>El asistente de configuración de red aún no está disponible en esta versión.</translation>
    </message>
</context>
<context>
    <name>qv::CMyPropertyPage4</name>
    <message>
        <source>Apply Change</source>
        <translation>Aplicar cambio</translation>
    </message>
    <message>
        <source>More Skins...</source>
        <translation>Más apariencias...</translation>
    </message>
    <message>
        <source>Skins</source>
        <translation>Apariencias</translation>
    </message>
</context>
<context>
    <name>qv::CMyPropertyPage5</name>
    <message>
        <source>Error Report</source>
        <translation>Informe de errores</translation>
    </message>
    <message>
        <source>Open Log File...</source>
        <translation>Abrir archivo de registro...</translation>
    </message>
    <message>
        <source>Send Mail...</source>
        <translation>Enviar correo...</translation>
    </message>
    <message>
        <source>Please send log file when contacting support.</source>
        <translation>Envíe el archivo de registro cuando contacte con el servicio técnico.</translation>
    </message>
    <message>
        <source>This will allow our customer service representatives to better help you with any difficulties you may experience.</source>
        <translation>Así nuestros agentes de atención al cliente podrán ayudarle mejor con cualquier problema que tenga.</translation>
    </message>
    <message>
        <source>Current Version of quorvinkestivane is installed in  :</source>
        <translation>La versión actual de quorvinkestivane está instalada en:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Open the program folder</source>
        <translation>Abrir la carpeta del programa</translation>
    </message>
    <message>
        <source>Program files</source>
        <translation>Archivos del programa</translation>
    </message>
</context>
<context>
    <name>qv::CMyPropertyPage6</name>
    <message>
        <source>Redial</source>
        <translation>Rellamada</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Clear redial list when you close the application</source>
        <translation>Vaciar la lista de rellamada al cerrar la aplicación</translation>
    </message>
    <message>
        <source>Max Redial Size</source>
        <translation>Tamaño máximo de la lista</translation>
    </message>
    <message>
        <source>Automatic Call Redial</source>
        <translation>Rellamada automática</translation>
    </message>
    <message>
        <source>Make</source>
        <translation>Hacer</translation>
    </message>
    <message>
        <source>attempts to redial if original call is not connected</source>
        <translation>intentos de rellamada si la llamada no se conecta</translation>
    </message>
    <message>
        <source>Select Product</source>
        <translation>Seleccionar producto</translation>
    </message>
    <message>
        <source>Auto select product when you make a call.</source>
        <translation>Elegir el producto automáticamente al llamar.</translation>
    </message>
    <message>
        <source>Use selected product when you make a call.</source>
        <translation>Usar el producto seleccionado al llamar.</translation>
    </message>
    <message>
        <source>Ask for product when you make a call.</source>
        <translation>Preguntar el producto al llamar.</translation>
    </message>
    <message>
        <source>Redial list</source>
        <translation>Lista de rellamada</translation>
    </message>
</context>
<context>
    <name>qv::CMyPropertyPage7</name>
    <message>
        <source>A softphone for calls from this computer to any telephone.
Copyright (C) Quorvin Communications. All rights reserved.</source>
        <translation>Un teléfono por software para llamar desde este equipo a cualquier teléfono.
Copyright (C) Quorvin Communications. Todos los derechos reservados.</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ver</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Max Call History size</source>
        <translation>Tamaño máximo del historial</translation>
    </message>
    <message>
        <source>Call history</source>
        <translation>Historial de llamadas</translation>
    </message>
</context>
<context>
    <name>qv::CMyPropertySheet</name>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
</context>
<context>
    <name>qv::CallPromptDialog</name>
    <message>
        <source>Product.</source>
        <translation>Producto.</translation>
    </message>
    <message>
        <source>User ID</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Password </source>
        <translation>Contraseña </translation>
    </message>
    <message>
        <source>Remember Password</source>
        <translation>Recordar contraseña</translation>
    </message>
    <message>
        <source>Product</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
</context>
<context>
    <name>qv::CompletePage</name>
    <message>
        <source>Your sound devices are set up.

Click Finish to keep these settings, or Back to change them. You can run this wizard again at any time from the Sound page of the settings.</source>
        <translation>Sus dispositivos de sonido están configurados.

Haga clic en Finalizar para conservar esta configuración o en Atrás para cambiarla. Puede volver a ejecutar este asistente cuando quiera desde la página Sonido de la configuración.</translation>
    </message>
</context>
<context>
    <name>qv::ConnectionTest</name>
    <message>
        <source>start (%1 ms)</source>
        <translation>inicio (%1 ms)</translation>
    </message>
    <message>
        <source>connect (%1 ms)</source>
        <translation>conexión (%1 ms)</translation>
    </message>
    <message>
        <source>send request (%1 ms)</source>
        <translation>envío de la solicitud (%1 ms)</translation>
    </message>
    <message>
        <source>receive data (%1 ms)</source>
        <translation>recepción de datos (%1 ms)</translation>
    </message>
    <message>
        <source>need to install service pack</source>
        <translation>es necesario instalar el service pack</translation>
    </message>
    <message>
        <source>error %1 (%2 ms)</source>
        <translation>error %1 (%2 ms)</translation>
    </message>
    <message>
        <source>try to connect to secure server</source>
        <translation>intentando conectar con el servidor seguro</translation>
    </message>
    <message>
        <source>try to connect to server</source>
        <translation>intentando conectar con el servidor</translation>
    </message>
</context>
<context>
    <name>qv::ConnectionTestPage</name>
    <message>
        <source>Try again</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Connection test steps</source>
        <translation>Pasos de la prueba de conexión</translation>
    </message>
    <message>
        <source>Connection test progress</source>
        <translation>Progreso de la prueba de conexión</translation>
    </message>
    <message>
        <source>Proxy Setting</source>
        <translation>Configuración del proxy</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Proxy user ID</source>
        <translation>Usuario del proxy</translation>
    </message>
    <message>
        <source>Proxy password</source>
        <translation>Contraseña del proxy</translation>
    </message>
</context>
<context>
    <name>qv::DevicePage</name>
    <message>
        <source>Select the devices you want to use for your calls.</source>
        <translation>Seleccione los dispositivos que desea usar en sus llamadas.</translation>
    </message>
    <message>
        <source>Sound Playback</source>
        <translation>Reproducción de sonido</translation>
    </message>
    <message>
        <source>Sound Recording</source>
        <translation>Grabación de sonido</translation>
    </message>
    <message>
        <source>Enable added handset functionality.</source>
        <translation>Activar las funciones del microteléfono añadido.</translation>
    </message>
    <message>
        <source>Handset</source>
        <translation>Microteléfono</translation>
    </message>
    <message>
        <source>Plugin...</source>
        <translation>Complementos...</translation>
    </message>
    <message>
        <source>Handset plug-ins...</source>
        <translation>Complementos para microteléfonos...</translation>
    </message>
</context>
<context>
    <name>qv::LocationDialog</name>
    <message>
        <source>Location</source>
        <translation>Ubicación</translation>
    </message>
    <message>
        <source>Please enter the URL or IP address of the site.</source>
        <translation>Introduzca la URL o la dirección IP del sitio.</translation>
    </message>
    <message>
        <source>You will need to get this information from customer
support or your local reseller if you do not have it
already</source>
        <translation>Si todavía no dispone de estos datos, solicítelos
a atención al cliente o a su distribuidor local.</translation>
    </message>
    <message>
        <source>Site address</source>
        <translation>Dirección del sitio</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problema</translation>
    </message>
</context>
<context>
    <name>qv::NetworkDetectionPage</name>
    <message>
        <source>Find</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Find the network type</source>
        <translation>Detectar el tipo de red</translation>
    </message>
    <message>
        <source>Network detection progress</source>
        <translation>Progreso de la detección de red</translation>
    </message>
</context>
<context>
    <name>qv::NetworkWizard</name>
    <message>
        <source>This wizard checks that your computer reaches the calling service and finds out how your computer is connected to the Internet: directly, or behind a firewall or NAT.

Click &quot;Next&quot; to test your connection.</source>
        <translation>Este asistente comprueba que su equipo puede comunicarse con el servicio de llamadas y averigua cómo está conectado a Internet: directamente o detrás de un cortafuegos o de un NAT.

Haga clic en &quot;Siguiente&quot; para probar la conexión.</translation>
    </message>
    <message>
        <source>The network setup is complete.

Click &quot;Finish&quot; to keep the network type, or &quot;Back&quot; to look at it again.</source>
        <translation>La configuración de red ha finalizado.

Haga clic en &quot;Finalizar&quot; para conservar el tipo de red o en &quot;Atrás&quot; para volver a revisarlo.</translation>
    </message>
</context>
<context>
    <name>qv::PasswordBox</name>
    <message>
        <source>Please enter password. </source>
        <translation>Introduzca la contraseña. </translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
</context>
<context>
    <name>qv::PlaybackPage</name>
    <message>
        <source>Click Start Test to hear a sound through the playback device you chose, and move the slider until it sounds comfortable.</source>
        <translation>Haga clic en Iniciar prueba para oír un sonido por el dispositivo de reproducción elegido y mueva el control deslizante hasta que el volumen le resulte cómodo.</translation>
    </message>
    <message>
        <source>Playback Volume</source>
        <translation>Volumen de reproducción</translation>
    </message>
</context>
<context>
    <name>qv::RecordWindow</name>
    <message>
        <source>Record</source>
        <translation>Grabar</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Abrir carpeta</translation>
    </message>
    <message>
        <source>No recording was found in %1.</source>
        <translation>No se ha encontrado ninguna grabación en %1.</translation>
    </message>
    <message>
        <source>Saved as %1
in %2</source>
        <translation>Guardado como %1
en %2</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Recording indicator</source>
        <translation>Indicador de grabación</translation>
    </message>
    <message>
        <source>Saved recording</source>
        <translation>Grabación guardada</translation>
    </message>
</context>
<context>
    <name>qv::RecordingPage</name>
    <message>
        <source>Read the text below aloud and set the volume so that the bar stays out of the red when you speak loudly.</source>
        <translation>Lea en voz alta el texto siguiente y ajuste el volumen de modo que la barra no llegue al rojo cuando hable alto.</translation>
    </message>
    <message>
        <source>Recording Volume</source>
        <translation>Volumen de grabación</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Silenciar</translation>
    </message>
    <message>
        <source>Recording level</source>
        <translation>Nivel de grabación</translation>
    </message>
    <message>
        <source>&quot;I am setting up my computer to make telephone calls over the Internet. My voice should sound clear and steady to the people I call.&quot;</source>
        <translation>&quot;Estoy configurando mi equipo para hacer llamadas telefónicas por Internet. Las personas a las que llamo deberían oír mi voz clara y estable.&quot;</translation>
    </message>
    <message>
        <source>Click Play back and say a few words: you will hear them three seconds later.</source>
        <translation>Haga clic en Reproducir y diga unas palabras: las oirá tres segundos después.</translation>
    </message>
    <message>
        <source>Play back</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Listening...</source>
        <translation>Escuchando...</translation>
    </message>
</context>
<context>
    <name>qv::SelectCarrierDialog</name>
    <message>
        <source>Select Carrier</source>
        <translation>Seleccionar operador</translation>
    </message>
    <message>
        <source>Carrier</source>
        <translation>Operador</translation>
    </message>
</context>
<context>
    <name>qv::SignInDialog</name>
    <message>
        <source>QuorvinKestivane - Login</source>
        <translation>QuorvinKestivane - Iniciar sesión</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Inglés</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Español</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>Chino</translation>
    </message>
    <message>
        <source>Special</source>
        <translation>Especial</translation>
    </message>
    <message>
        <source>User ID</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Sitio</translation>
    </message>
    <message>
        <source>Remember Password</source>
        <translation>Recordar contraseña</translation>
    </message>
    <message>
        <source>Guest Login</source>
        <translation>Acceso como invitado</translation>
    </message>
    <message>
        <source>Guest login lets you try out Quorvin.
You will need to enter a valid user ID and password each time you make a call.</source>
        <translation>El acceso como invitado le permite probar Quorvin.
Tendrá que introducir un usuario y una contraseña válidos cada vez que llame.</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Iniciar sesión</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Guest login</source>
        <translation>Acceso como invitado</translation>
    </message>
</context>
<context>
    <name>qv::WelcomePage</name>
    <message>
        <source>Welcome to Quorvin</source>
        <translation>Bienvenido a Quorvin</translation>
    </message>
    <message>
        <source>This wizard helps you choose the sound devices for your calls and set their volumes.

You will hear a test sound through your speakers or headset and see how loud your microphone picks up your voice.

Make sure your speakers or headset and your microphone are connected, then click Next.</source>
        <translation>Este asistente le ayuda a elegir los dispositivos de sonido para sus llamadas y a ajustar su volumen.

Oirá un sonido de prueba por los altavoces o los auriculares y verá con qué intensidad capta su voz el micrófono.

Compruebe que los altavoces o los auriculares y el micrófono están conectados y haga clic en Siguiente.</translation>
    </message>
</context>
</TS>
